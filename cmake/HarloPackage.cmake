# The Debian package (cpack -G DEB): what `cmake --install` puts under the
# prefix, placed under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME harlo-control)
set(CPACK_PACKAGE_VENDOR Brennic)
set(CPACK_PACKAGE_CONTACT Brennic)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "control program for the Harlo car-audio DSP amplifier")
set(CPACK_PACKAGE_DESCRIPTION "Finds the Harlo amplifier on the USB bus, reads its parameters and sends
every edit of gains, equalisers, crossovers, delays, the mixer, presets and
settings to it while the user edits.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the program links (Qt 5, hidapi, libudev, the C++ runtime)
# come from dpkg-shlibdeps; the files it loads at run time are named here:
# the CJK font its style sheets ask for and Qt's own translations.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, qttranslations5-l10n")
set(CPACK_STRIP_FILES ON)
include(CPack)
