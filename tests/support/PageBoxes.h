#pragma once
// The number boxes of the real window's pages that the typing tests use,
// each with where its value lives in the image and in unit 1's memory.
//
//   const PageBox b = pageBox(window, sim, QStringLiteral("band gain"));
//   typeKeys(b.spin, "-3.5"); ... QCOMPARE(b.onDevice(), 565);

#include "app/Zentor.h"
#include "channels/CH_InRoute.h"
#include "channels/CH_OutRoute.h"
#include "device/LinkDataLock.h"
#include "device/ParameterImage.h"
#include "dialogs/AdvDlg.h"
#include "eq/EQForm.h"
#include "eq/HLP_Dlg.h"
#include "eq/InEQControls.h"
#include "eq/InputEQForm.h"
#include "eq/OutEQControls.h"
#include "pages/DelayForm.h"
#include "pages/MainGain_Dlg.h"
#include "pages/MixControl.h"
#include "pages/MixerForm.h"
#include "pages/SingleDelayForm.h"
#include "sim/SimulatedAmplifier.h"
#include "widgets/NumSpin.h"

#include <QtTest>

#include <functional>

inline int u16At(const QByteArray &b, int offset)
{
    return quint8(b.at(offset)) | quint8(b.at(offset + 1)) << 8;
}

struct PageBox {
    NumSpin *spin = nullptr;
    std::function<int()> inImage;
    std::function<int()> onDevice;
};

// name: "output gain" (the strip of output), "band gain", "band frequency"
// and "band Q" (the first band strip, showing a band of output 0), "input
// band gain" (the input page's first band strip), "crossover frequency"
// (output 0's high pass), "main volume", "sub volume" (the gain of the first
// unit's subwoofer outputs, the first of them read), "mixer level" (the
// mixer's second box), "output delay" (output 1's delay row), "input delay"
// (input 1's strip), "power-on delay", "power-off delay" and "main source
// attenuation" (these open the Advanced dialog). A box the page does not
// hold leaves spin null.
inline PageBox pageBox(Zentor *window, SimulatedAmplifier *sim, const QString &name, int output = 0)
{
    PageBox b;
    if (name == QLatin1String("output gain")) {
        for (CH_OutRoute *strip : g_outputEqPage->findChildren<CH_OutRoute *>())
            if (strip->channel() == output)
                b.spin = strip->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Gain"));
        b.inImage = [output] { return int(g_workImage.outputs[output].gain); };
        b.onDevice = [sim, output] { return u16At(sim->outputRecord(1, 0, output), OutputOffset::Gain); };
    } else if (name == QLatin1String("band gain") || name == QLatin1String("band frequency")
               || name == QLatin1String("band Q")) {
        // A changed frequency re-sorts the bands.
        OutEQControls *strip = nullptr;
        for (OutEQControls *s : g_outputEqPage->findChildren<OutEQControls *>())
            if (!strip || s->x() < strip->x())
                strip = s;
        if (!strip)
            return b;
        const int band = strip->band();
        // Frequency, gain and Q lie at bytes 0, 2 and 4 of the band's entry.
        const int field = name == QLatin1String("band frequency") ? 0 : name == QLatin1String("band gain") ? 1 : 2;
        const char *const spins[] = {"QSpin_Freq", "QSpin_EQDB", "QSpin_EQBW"};
        b.spin = strip->findChild<NumSpin *>(QLatin1String(spins[field]));
        b.inImage = [band, field] {
            const auto &entry = g_workImage.outputs[0].bands[band];
            return int(field == 0 ? entry.frequency : field == 1 ? entry.gain : entry.bandwidth);
        };
        b.onDevice = [sim, band, field] { return u16At(sim->outputRecord(1, 0, 0), band * 8 + field * 2); };
    } else if (name == QLatin1String("input band gain")) {
        InEQControls *strip = nullptr;
        for (InEQControls *s : g_inputEqPage->findChildren<InEQControls *>())
            if (!strip || s->x() < strip->x())
                strip = s;
        if (!strip)
            return b;
        const int band = strip->band(), input = strip->channel();
        b.spin = strip->findChild<NumSpin *>(QStringLiteral("QSpin_EQDB"));
        b.inImage = [band, input] { return int(g_workImage.inputs[input].bands[band].gain); };
        b.onDevice = [sim, band, input] { return u16At(sim->inputRecord(1, 0, input), band * 8 + 2); };
    } else if (name == QLatin1String("crossover frequency")) {
        b.spin = g_outputEqPage->highPassPanel()->findChild<NumSpin *>(QStringLiteral("QSP_Hi_Freq"));
        b.inImage = [] { return int(g_workImage.outputs[0].crossover.highPassFrequency); };
        b.onDevice = [sim] { return u16At(sim->outputRecord(1, 0, 0), OutputOffset::Crossover); };
    } else if (name == QLatin1String("main volume")) {
        b.spin = g_outputEqPage->volumePanel()->findChild<NumSpin *>(QStringLiteral("QSP_Gain"));
        b.inImage = [] { return int(g_systemBlocks[0][SystemByte::MainVolume]); };
        b.onDevice = [sim] { return int(quint8(sim->systemBlock(1).at(SystemByte::MainVolume))); };
    } else if (name == QLatin1String("sub volume")) {
        QList<int> subs;
        {
            LinkDataGuard guard;
            subs = MainGain_Dlg::currentSubOutputs();
        }
        if (subs.isEmpty())
            return b;
        const int sub = subs.first();
        b.spin = g_outputEqPage->volumePanel()->findChild<NumSpin *>(QStringLiteral("QSP_SubGain"));
        b.inImage = [sub] { return int(g_workImage.outputs[sub].gain); };
        b.onDevice = [sim, sub] { return u16At(sim->outputRecord(1, 0, sub), OutputOffset::Gain); };
    } else if (name == QLatin1String("mixer level")) {
        b.spin = window->findChild<MixerForm *>()->spinBoxes().value(1);
        MixControl *cell = nullptr;
        for (QWidget *w = b.spin; w && !cell; w = w->parentWidget())
            cell = qobject_cast<MixControl *>(w);
        const int mixed = cell ? cell->output() : 0, byte = cell ? cell->inputByte() : 0;
        b.inImage = [mixed, byte] { return int(g_workImage.outputs[mixed].mix[byte]); };
        b.onDevice = [sim, mixed, byte] {
            return int(quint8(sim->outputRecord(1, 0, mixed).at(OutputOffset::Mix + byte)));
        };
    } else if (name == QLatin1String("output delay")) {
        b.spin = window->findChild<DelayForm *>()->row(1)->delaySpin();
        b.inImage = [] { return int(g_workImage.outputs[1].delay); };
        b.onDevice = [sim] { return u16At(sim->outputRecord(1, 0, 1), OutputOffset::Delay); };
    } else if (name == QLatin1String("input delay")) {
        for (CH_InRoute *strip : window->findChildren<CH_InRoute *>())
            if (strip->channel() == 1)
                b.spin = strip->findChild<NumSpin *>(QStringLiteral("QSpin_CH_Delay"));
        b.inImage = [] { return int(g_workImage.inputs[1].delay); };
        b.onDevice = [sim] { return u16At(sim->inputRecord(1, 0, 1), InputOffset::Delay); };
    } else if (name == QLatin1String("power-on delay") || name == QLatin1String("power-off delay")
               || name == QLatin1String("main source attenuation")) {
        window->SLOT_Show_AdvDlg();
        if (!QTest::qWaitForWindowActive(window->advancedDialog()))
            return b;
        const bool on = name == QLatin1String("power-on delay"), off = name == QLatin1String("power-off delay");
        const int byte = on ? SystemByte::PowerOnDelay : off ? SystemByte::PowerOffDelay : SystemByte::SourceAttenuation;
        b.spin = window->advancedDialog()->findChild<NumSpin *>(
            on ? QStringLiteral("QSpin_DelayOn") : off ? QStringLiteral("QSpin_Delayoff") : QStringLiteral("QSpin_MainSourceDec"));
        b.inImage = [byte] { return int(g_systemBlocks[0][byte]); };
        b.onDevice = [sim, byte] { return int(quint8(sim->systemBlock(1).at(byte))); };
    }
    return b;
}
