#pragma once
// The main window's pages by their index in its page stack: the index each
// tab button carries and Zentor::currentPage tells.

enum MainPage : int {
    PageOutputEq = 0,
    PageMixer = 1,
    PageInputEq = 2,
    PageDelay = 3,
    PageAdvanced = 4,      // an empty page; its tab button is hidden
    PageWholeUnitEq = 5,
};
