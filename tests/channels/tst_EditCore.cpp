/*
 * Table-driven checks of the editing functions in channels/EditCore.h, run on global parameter
 * images instead of a device or a window. The larger tables describe a starting state in short
 * tokens, name one edit, and then compare both the resulting values and the set of changes the
 * edit reports. The setters and getters of the unnamed namespace form three separate letter sets,
 * for output strips, inputs, and output bands with crossover, so a token text only means something
 * to its own set. The tests share the work image, the saved images, the link groups, the solo
 * flags and the system blocks; init() puts a common start back before each row, and a test sets
 * whatever differs after that.
 */
#include <QtTest>

#include "channels/EditCore.h"
#include "device/ChannelModel.h"
#include "device/ParameterImage.h"

using IntList = QVector<int>;
// addColumn<IntList> and QFETCH(IntList, ...) pass table cells through Qt's metatype system, so
// the list type has to be known there.
Q_DECLARE_METATYPE(IntList)

namespace {

// Field values as text: "g4:630 o5:1" = gain of output 4 is 630, on byte of
// output 5 is 1 (g gain, o on, p phase, d delay, s solo flag). Without a
// value ("g4 o5") the text names changed fields.
struct Token {
    char field;
    // Also the input index when setInputValues and inputEdits read the tokens.
    int output;
    // Zero when the text has no colon, so "g4" and "g4:0" parse alike. Lists of changed fields
    // rely on this and look only at the letter and the output.
    int value;
};

// The first character is the field, and the rest is split at the colon: "g4:630" gives {'g', 4,
// 630} and "g4" gives {'g', 4, 0}. Empty text gives an empty list, which is how a table row says
// that nothing changed. Numbers are not checked: toInt() turns unreadable text into 0, so a
// mistyped index would address output 0.
QVector<Token> tokens(const QString &text)
{
    QVector<Token> out;
    for (const QString &t : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList parts = t.mid(1).split(QLatin1Char(':'));
        out.append({t.at(0).toLatin1(), parts.at(0).toInt(), parts.size() > 1 ? parts.at(1).toInt() : 0});
    }
    return out;
}

// Reads the live globals, so a call after an edit sees its result. An unknown letter gives -1, a
// value no table asks for, so a mistyped field in an expected text fails the comparison instead of
// passing. The index is used as it comes and must be below kOutputCount.
int valueOf(char field, int o)
{
    const OutputChannelRecord &r = g_workImage.outputs[o];
    switch (field) {
    case 'g': return r.gain;
    case 'o': return r.on;
    case 'p': return r.phase;
    case 'd': return r.delay;
    case 's': return g_outputSolo[o];
    }
    return -1;
}

// Writes straight into the image, past the edit functions, so nothing spreads to linked or bridged
// outputs and no change is reported. Both outputs of a pair must therefore be named if they are to
// start alike. An unknown letter is ignored, and the casts cut the value to the width of the
// record's field.
void setValue(char field, int o, int v)
{
    OutputChannelRecord &r = g_workImage.outputs[o];
    switch (field) {
    case 'g': r.gain = quint16(v); break;
    case 'o': r.on = quint8(v); break;
    case 'p': r.phase = quint8(v); break;
    case 'd': r.delay = quint16(v); break;
    case 's': g_outputSolo[o] = v; break;
    }
}

void setValues(const QString &text)
{
    for (const Token &t : tokens(text))
        setValue(t.field, t.output, t.value);
}

quint8 fieldBit(char field)
{
    switch (field) {
    case 'g': return FieldGain;
    case 'o': return FieldOn;
    case 'p': return FieldPhase;
    case 'd': return FieldDelay;
    case 's': return FieldSolo;
    }
    return FieldRecord;
}

// Asks the change set for one field at a time, so the text runs by field first and by output
// second: gain changes on 0 and 4 plus an on byte of 4 give "g0 g4 o4". Changes under FieldEq,
// FieldCrossover or FieldRecord do not show here; bandChangesText reports those.
QString changesText(const OutputChanges &c)
{
    QStringList out;
    for (char f : {'g', 'o', 'p', 'd', 's'})
        for (int o : c.outputs(fieldBit(f)))
            out << QStringLiteral("%1%2").arg(QLatin1Char(f)).arg(o);
    return out.join(QLatin1Char(' '));
}

// Lets a table list its changes in whatever order reads best: "o4 g5 g4" becomes "g4 g5 o4", ready
// to compare with changesText. Values after a colon are dropped.
QString sortedChanges(const QString &text)
{
    QStringList names;
    for (const Token &t : tokens(text))
        names << QStringLiteral("%1%2").arg(QLatin1Char(t.field)).arg(t.output);
    // the order changesText gives: by field, then output
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        // Has to follow the field order of the loop in changesText. A letter absent from this
        // string would get index -1 and sort before the others.
        const QString order = QStringLiteral("gopds");
        if (a.at(0) != b.at(0))
            return order.indexOf(a.at(0)) < order.indexOf(b.at(0));
        // Compared as numbers, because as text "g10" would come before "g2".
        return a.mid(1).toInt() < b.mid(1).toInt();
    });
    return names.join(QLatin1Char(' '));
}

// One byte per output over both units, so byte o belongs to output o. The solo tests use it as a
// snapshot to compare against, and also cut one unit's part out of it.
QByteArray onBytes()
{
    QByteArray b;
    for (int o = 0; o < kOutputCount; ++o)
        b.append(char(g_workImage.outputs[o].on));
    return b;
}

// On bytes unlike the defaults: every third output muted.
void muteSome()
{
    // Outputs 0, 3, 6 and so on get 0 and the others 1. The mixture matters to the solo tests:
    // with every output sounding, a solo that ended by switching everything on would look the same
    // as one that brought back the earlier bytes.
    for (int o = 0; o < kOutputCount; ++o)
        g_workImage.outputs[o].on = o % 3 == 0 ? 0 : 1;
}

// --- Inputs ------------------------------------------------------------------
// "d3:475 L3:1" = delay of input 3 is 475, its delay group is A. Fields:
// d delay, s delay saved by a reset, L delay group (g_inputLinkGroup),
// E band link group (g_inputEqLinkGroup); for band kBand: g gain, f
// frequency, w bandwidth, t type, S gain saved by a bypass, A gain saved by
// bypass-all.
constexpr int kBand = 2;

// Returns a reference, so one function serves both reading and writing. Every letter other than L
// lands on the band link group, and the callers pass only L or E.
int &inputGroup(char field, int i) { return field == 'L' ? g_inputLinkGroup[i] : g_inputEqLinkGroup[i]; }

// Upper and lower case are different fields: for band kBand, g is the gain now, S its copy in
// g_bypassImage and A its copy in g_bypassAllImage. Reading the two saves apart lets the tables
// tell which one an edit touched. As in valueOf, an unknown letter gives -1 and so fails the row.
int inputValue(char field, int i)
{
    const InputChannelRecord &r = g_workImage.inputs[i];
    const EqBandEntry &b = r.bands[kBand];
    switch (field) {
    case 'd': return r.delay;
    case 's': return g_bypassImage.inputs[i].delay;
    case 'L': case 'E': return inputGroup(field, i);
    case 'g': return b.gain;
    case 'f': return b.frequency;
    case 'w': return b.bandwidth;
    case 't': return b.type;
    case 'S': return g_bypassImage.inputs[i].bands[kBand].gain;
    case 'A': return g_bypassAllImage.inputs[i].bands[kBand].gain;
    }
    return -1;
}

// Here the token's output member holds an input index. Values go straight into the work image, the
// saved images and the group arrays, so a row can build states such as a flat band with an older
// save without running the edit that would normally lead there.
void setInputValues(const QString &text)
{
    for (const Token &t : tokens(text)) {
        InputChannelRecord &r = g_workImage.inputs[t.output];
        EqBandEntry &b = r.bands[kBand];
        const auto v = quint16(t.value);
        switch (t.field) {
        case 'd': r.delay = v; break;
        case 's': g_bypassImage.inputs[t.output].delay = v; break;
        case 'L': case 'E': inputGroup(t.field, t.output) = t.value; break;
        case 'g': b.gain = v; break;
        case 'f': b.frequency = v; break;
        case 'w': b.bandwidth = v; break;
        case 't': b.type = quint8(t.value); break;
        case 'S': g_bypassImage.inputs[t.output].bands[kBand].gain = v; break;
        case 'A': g_bypassAllImage.inputs[t.output].bands[kBand].gain = v; break;
        }
    }
}

// "delay 0 490", "reset 0", "restore 0", "gain 0 650", "freq 0 900",
// "bw 0 40", "bypass 0", "unbypass 0", "allpass 0", "peaking 0", "shape 0";
// the curve's "drag 0 900 650" (frequency, gain), "bypassall 0",
// "restoreall 0", "bandreset 0".
IntList runInputEdit(const QString &edit)
{
    // The first word picks the function and the second is the input. The third is the value, or 0
    // for the edits that have none, so a row for such an edit can leave it out.
    const QStringList p = edit.split(QLatin1Char(' '));
    const QString op = p.at(0);
    const int n = p.at(1).toInt();
    const int v = p.size() > 2 ? p.at(2).toInt() : 0;
    // The only edit with a fourth word, which must be there because at(3) does not tolerate a
    // short list. In "drag 0 900 650" v is the frequency 900 and the fourth word is the gain 650.
    if (op == QLatin1String("drag")) return dragInputBand(n, kBand, v, p.at(3).toInt());
    if (op == QLatin1String("bypassall")) return bypassAllInputBands(n, true);
    if (op == QLatin1String("restoreall")) return bypassAllInputBands(n, false);
    if (op == QLatin1String("bandreset")) return resetInputBands(n);
    if (op == QLatin1String("delay")) return setInputDelay(n, v);
    if (op == QLatin1String("reset")) return resetInputDelay(n, true);
    if (op == QLatin1String("restore")) return resetInputDelay(n, false);
    if (op == QLatin1String("gain")) return setInputBandGain(n, kBand, v);
    if (op == QLatin1String("freq")) return setInputBandFrequency(n, kBand, v);
    if (op == QLatin1String("bw")) return setInputBandBandwidth(n, kBand, v);
    if (op == QLatin1String("bypass")) return bypassInputBand(n, kBand, true);
    if (op == QLatin1String("unbypass")) return bypassInputBand(n, kBand, false);
    if (op == QLatin1String("allpass")) return setInputBandAllpass(n, kBand, true);
    if (op == QLatin1String("peaking")) return setInputBandAllpass(n, kBand, false);
    if (op == QLatin1String("shape")) return copyInputBandShape(n, kBand);
    // No input has the index -1, so a misspelt edit cannot match an expected list, not even the
    // empty one that means nothing changed.
    return {-1};
}

// --- Output bands and crossover ------------------------------------------------
// "g0:650 E0:100" = gain of output 0's band kBand is 650, its link group
// (g_outputLinkGroup) 100. Band kBand: g gain, f frequency, w bandwidth, t type,
// S gain saved by a bypass, A gain saved by bypass-all; m mode byte; the
// crossover: h high-pass and l low-pass frequency, H and L their slope codes,
// T and Y their types.
int outputBandValue(char field, int o)
{
    // The letters differ from the input set: L is the low-pass slope here but the delay group
    // there, and E reads g_outputLinkGroup. A setup text must not be moved between the two tables
    // without translating its letters.
    const OutputChannelRecord &r = g_workImage.outputs[o];
    const EqBandEntry &b = r.bands[kBand];
    switch (field) {
    case 'g': return b.gain;
    case 'f': return b.frequency;
    case 'w': return b.bandwidth;
    case 't': return b.type;
    case 'S': return g_bypassImage.outputs[o].bands[kBand].gain;
    case 'A': return g_bypassAllImage.outputs[o].bands[kBand].gain;
    case 'm': return r.eqMode;
    case 'h': return r.crossover.highPassFrequency;
    case 'l': return r.crossover.lowPassFrequency;
    case 'H': return r.crossover.highPassSlope;
    case 'L': return r.crossover.lowPassSlope;
    case 'T': return r.crossover.highPassType;
    case 'Y': return r.crossover.lowPassType;
    case 'E': return g_outputLinkGroup[o];
    }
    return -1;
}

// Prepares a row by writing records, saved gains and link groups directly. Since init() leaves
// each output in a group of its own, a row that wants outputs linked has to give every one of them
// the same E value, the edited output included.
void setOutputBandValues(const QString &text)
{
    for (const Token &t : tokens(text)) {
        OutputChannelRecord &r = g_workImage.outputs[t.output];
        EqBandEntry &b = r.bands[kBand];
        const auto v = quint16(t.value);
        // Types, slopes and the mode are bytes, while gains, frequencies and bandwidths take the
        // 16-bit v. The two must not be mixed up: a frequency of 20000 cut to a byte would become
        // 32.
        const auto byte = quint8(t.value);
        switch (t.field) {
        case 'g': b.gain = v; break;
        case 'f': b.frequency = v; break;
        case 'w': b.bandwidth = v; break;
        case 't': b.type = byte; break;
        case 'S': g_bypassImage.outputs[t.output].bands[kBand].gain = v; break;
        case 'A': g_bypassAllImage.outputs[t.output].bands[kBand].gain = v; break;
        case 'm': r.eqMode = byte; break;
        case 'h': r.crossover.highPassFrequency = v; break;
        case 'l': r.crossover.lowPassFrequency = v; break;
        case 'H': r.crossover.highPassSlope = byte; break;
        case 'L': r.crossover.lowPassSlope = byte; break;
        case 'T': r.crossover.highPassType = byte; break;
        case 'Y': r.crossover.lowPassType = byte; break;
        case 'E': g_outputLinkGroup[t.output] = t.value; break;
        }
    }
}

// The band strip's "gain 0 650", "freq 0 900", "bw 0 40", "bypass 0",
// "unbypass 0", "allpass 0", "peaking 0", "shape 0"; the curve's
// "drag 0 900 650" (frequency, gain), "bypassall 0", "restoreall 0",
// "bandreset 0"; the crossover's "hp 0 100", "lp 0 5000", "hpslope 0 8",
// "lptype 0 2"; the GEQ/PEQ switch's "mode 0 1".
OutputChanges runOutputBandEdit(const QString &edit)
{
    // Same word layout as runInputEdit: edit, output, optional value, and a fourth word for drag
    // alone. The difference is the result, a change set that names fields as well as channels.
    const QStringList p = edit.split(QLatin1Char(' '));
    const QString op = p.at(0);
    const int n = p.at(1).toInt();
    const int v = p.size() > 2 ? p.at(2).toInt() : 0;
    if (op == QLatin1String("gain")) return setOutputBandGain(n, kBand, v);
    if (op == QLatin1String("freq")) return setOutputBandFrequency(n, kBand, v);
    if (op == QLatin1String("bw")) return setOutputBandBandwidth(n, kBand, v);
    if (op == QLatin1String("bypass")) return bypassOutputBand(n, kBand, true);
    if (op == QLatin1String("unbypass")) return bypassOutputBand(n, kBand, false);
    if (op == QLatin1String("allpass")) return setOutputBandAllpass(n, kBand, true);
    if (op == QLatin1String("peaking")) return setOutputBandAllpass(n, kBand, false);
    if (op == QLatin1String("shape")) return copyOutputBandShape(n, kBand);
    if (op == QLatin1String("drag")) return dragOutputBand(n, kBand, v, p.at(3).toInt());
    if (op == QLatin1String("bypassall")) return bypassAllOutputBands(n, true);
    if (op == QLatin1String("restoreall")) return bypassAllOutputBands(n, false);
    if (op == QLatin1String("bandreset")) return resetOutputBands(n);
    // The bool picks the side of the crossover: true is the high-pass and false the low-pass, here
    // and in setOutputCrossoverCode, which also takes whether the slope or the type is meant.
    if (op == QLatin1String("hp")) return setOutputCrossoverFrequency(n, true, v);
    if (op == QLatin1String("lp")) return setOutputCrossoverFrequency(n, false, v);
    if (op == QLatin1String("hpslope")) return setOutputCrossoverCode(n, true, CrossoverCode::Slope, v);
    if (op == QLatin1String("lptype")) return setOutputCrossoverCode(n, false, CrossoverCode::Type, v);
    if (op == QLatin1String("mode")) return spreadOutputEqMode(n, v);
    OutputChanges bad;
    // An unknown edit reports every field of the last output. No row expects that text, and the
    // closing check of outputBandEdits for stray fields fails on it too, so a misspelt edit cannot
    // pass for one that does nothing.
    bad.mark(kOutputCount - 1, 0xFF);
    return bad;
}

// "e0 x1 r5": the equaliser of output 0, the crossover of 1 and the rest of
// 5's record changed; by field, then output.
QString bandChangesText(const OutputChanges &c)
{
    // The expected texts are compared with this result as they are, without sortedChanges, so the
    // tables must write their changes in exactly this order: equaliser, crossover, record, and by
    // output within each. A gain edit on the bridged pair 4/5 reads "e4 e5 r5".
    QStringList out;
    const struct {
        char name;
        quint8 field;
    } fields[] = {{'e', FieldEq}, {'x', FieldCrossover}, {'r', FieldRecord}};
    for (const auto &f : fields)
        for (int o : c.outputs(f.field))
            out << QStringLiteral("%1%2").arg(QLatin1Char(f.name)).arg(o);
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestEditCore : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls this before each test and before each row of a data-driven test, so rows can be
    // added, removed or run alone without depending on one another.
    void init()
    {
        initParameterImage();
        g_secondUnitModel = 0;
        g_cascadePresent = false;
        g_showMasterUnit = 1;
        // The pair starts are kept apart from g_secondUnitModel and do not follow it by
        // themselves. A test that changes the model and needs its bridge pairs has to call this
        // again, as bridgePairs does.
        setBridgePairStartsForModel(0);
        // A group per output means that nobody is linked. The tests form groups with the number
        // 100, which lies above these, so an output that was not put into the group cannot belong
        // to it by accident.
        for (int o = 0; o < kOutputCount; ++o)
            g_outputLinkGroup[o] = o;
        // With every link kind off, an edit spreads by kind only where a row switches that kind
        // on.
        std::fill(std::begin(g_linkKindEnabled), std::end(g_linkKindEnabled), 0);
    }

    void linkedOutputs_data()
    {
        // Output n is in the list as well when it is to be a member. The result never names n
        // itself, only the others that an edit of n has to reach.
        QTest::addColumn<IntList>("grouped");  // outputs put into group 100
        QTest::addColumn<quint8>("bridgeBits"); // unit 1's byte 35
        QTest::addColumn<int>("n");
        QTest::addColumn<IntList>("expected");
        QTest::newRow("alone") << IntList{} << quint8(0) << 3 << IntList{};
        QTest::newRow("group, ascending") << IntList{7, 2, 9} << quint8(0) << 7 << IntList{2, 9};
        QTest::newRow("not a member") << IntList{2, 9} << quint8(0) << 3 << IntList{};
        // Bit 2 bridges 4 and 5. Output 5 is in the group and 4 is not, yet the answer is 4,
        // because a pair is edited through its first output and the second is copied from it.
        QTest::newRow("bridged second stands for its first")
            << IntList{0, 5} << quint8(0x04) << 0 << IntList{4};
        // Both halves are members and both lead to 4. It must come up once, or a relative edit
        // would be applied twice to the same pair.
        QTest::newRow("first and second listed once")
            << IntList{0, 4, 5} << quint8(0x04) << 0 << IntList{4};
        // Output 5 leads to 4, which is n itself, so it drops out and only 8 is left.
        QTest::newRow("second of n's own pair") << IntList{4, 5, 8} << quint8(0x04) << 4 << IntList{8};
        QTest::newRow("unbridged second stays itself")
            << IntList{0, 5} << quint8(0x00) << 0 << IntList{5};
        QTest::newRow("second pair of unit 1") << IntList{1, 7} << quint8(0x08) << 1 << IntList{6};
    }
    void linkedOutputs()
    {
        QFETCH(IntList, grouped);
        QFETCH(quint8, bridgeBits);
        QFETCH(int, n);
        QFETCH(IntList, expected);
        for (int o : grouped)
            g_outputLinkGroup[o] = 100;
        g_systemBlocks[0][SystemByte::BridgeBits] = bridgeBits;
        // The leading :: is needed because the test slot has the same name and would hide the free
        // function inside the class.
        QCOMPARE(::linkedOutputs(n), expected);
    }

    // Group 0 means "no group", so outputs 1 and 2 stay unlinked although their numbers are equal.
    // Indexes just outside the range and a null membership array also give an empty list, which
    // lets callers loop over the result without checking first.
    void groupZeroAndBadIndexLinkNothing()
    {
        g_outputLinkGroup[1] = 0;
        g_outputLinkGroup[2] = 0;
        QCOMPARE(::linkedOutputs(1), IntList{});
        QCOMPARE(::linkedOutputs(-1), IntList{});
        QCOMPARE(::linkedOutputs(kOutputCount), IntList{});
        QCOMPARE(linkedOutputsIn(nullptr, 1), IntList{});
    }

    // linkedOutputsIn works on whichever membership array it is given. Outputs 0, 3 and 11 share
    // group 1 in a local array, so asking for 3 gives 0 and 11, and g_outputLinkGroup plays no
    // part.
    void otherMembership()
    {
        int delayGroups[kOutputCount] = {};
        delayGroups[0] = delayGroups[3] = delayGroups[11] = 1;
        QCOMPARE(linkedOutputsIn(delayGroups, 3), (IntList{0, 11}));
    }

    // One table over edit x kind on/off x linked or not x linked output at a
    // limit x n bridged x linked output bridged. Output n is always 4 (pair
    // 4/5 bridged by bit 2); pair 6/7 is bridged by bit 3.
    void edits_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<bool>("kindOn");
        QTest::addColumn<quint8>("bridgeBits");
        QTest::addColumn<IntList>("grouped"); // with output 4, in group 100
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("value");
        // Only the values named here are checked, so a row may leave out those it does not care
        // about. The changed column is different: it is compared as a whole, so an unexpected
        // extra change fails the row.
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("changed");

        // gain (kind 4)
        QTest::newRow("gain +30, kind on, linked 700 reaches 720")
            << "gain" << true << quint8(0) << IntList{0} << "g4:600 g0:700" << 630 << "g4:630 g0:720" << "g0 g4";
        QTest::newRow("gain +30, kind off, linked keeps 700")
            << "gain" << false << quint8(0) << IntList{0} << "g4:600 g0:700" << 630 << "g4:630 g0:700" << "g4";
        // Bridging does not depend on the kind switch: output 5 copies 4 while linked output 0
        // stays put.
        QTest::newRow("gain, kind off, bridged partner follows")
            << "gain" << false << quint8(0x04) << IntList{0} << "g4:600 g5:600 g0:700" << 630
            << "g4:630 g5:630 g0:700" << "g4 g5";
        QTest::newRow("gain, kind on, bridged n and linked")
            << "gain" << true << quint8(0x04) << IntList{0} << "g4:600 g5:600 g0:500" << 550
            << "g4:550 g5:550 g0:450" << "g0 g4 g5";
        // The difference is again +30. Output 0 already sits at 720 and cannot move, so it is not
        // reported as changed either, while output 1 goes from 0 to 30.
        QTest::newRow("gain, linked pinned at 720 and 0 keep their place")
            << "gain" << true << quint8(0) << IntList{0, 1} << "g4:600 g0:720 g1:0" << 630
            << "g4:630 g0:720 g1:30" << "g1 g4";
        QTest::newRow("gain, linked pair start copies to its second")
            << "gain" << true << quint8(0x08) << IntList{6} << "g4:600 g6:650 g7:650" << 630
            << "g6:680 g7:680" << "g4 g6 g7";
        // Only 7 is in the group, but with the bridge on the difference is applied to 6, 650 + 30
        // = 680, and 7 then takes the copy. The next row has the same group without the bridge,
        // and there 7 moves alone.
        QTest::newRow("gain, linked bridge second reached through its first")
            << "gain" << true << quint8(0x08) << IntList{7} << "g4:600 g6:650 g7:650" << 630
            << "g6:680 g7:680" << "g4 g6 g7";
        QTest::newRow("gain, linked unbridged second moves alone")
            << "gain" << true << quint8(0) << IntList{7} << "g4:600 g6:650 g7:650" << 630
            << "g6:650 g7:680" << "g4 g7";
        // Moving the gain switches a muted output on, even when the new gain is 0: the on byte is
        // a state of its own and does not follow from the gain.
        QTest::newRow("gain to 0 of a muted output un-mutes it and its partner")
            << "gain" << false << quint8(0x04) << IntList{} << "g4:600 o4:0 o5:0" << 0
            << "g4:0 g5:0 o4:1 o5:1" << "g4 g5 o4 o5";
        QTest::newRow("gain un-mutes linked outputs and their partners with kind on")
            << "gain" << true << quint8(0x08) << IntList{6} << "g4:600 o6:0 o7:0" << 610
            << "o6:1 o7:1" << "g4 g6 g7 o6 o7";
        QTest::newRow("gain with kind off leaves linked mutes")
            << "gain" << false << quint8(0) << IntList{0} << "g4:600 o0:0" << 610 << "o0:0" << "g4";
        // The early exit comes before the un-mute, so setting the gain an output already has
        // leaves it muted, and its partner and its links are not touched.
        QTest::newRow("gain equal to the stored code does nothing")
            << "gain" << true << quint8(0x04) << IntList{0} << "g4:600 o4:0" << 600 << "o4:0" << "";

        // mute (kind 2): value 1 = mute
        QTest::newRow("mute, kind on, linked muted output starts sounding")
            << "mute" << true << quint8(0) << IntList{0} << "o4:1 o0:0" << 1 << "o4:0 o0:1" << "o0 o4";
        QTest::newRow("mute, kind on, linked sounding output goes quiet")
            << "mute" << true << quint8(0) << IntList{0} << "o4:1 o0:1" << 1 << "o4:0 o0:0" << "o0 o4";
        QTest::newRow("mute, kind off, linked untouched")
            << "mute" << false << quint8(0) << IntList{0} << "o4:1 o0:0" << 1 << "o4:0 o0:0" << "o4";
        QTest::newRow("un-mute, bridged partner copies")
            << "mute" << false << quint8(0x04) << IntList{} << "o4:0 o5:0" << 0 << "o4:1 o5:1" << "o4 o5";
        // The pair is flipped once, through 6, and 7 copies the result. Flipping both halves one
        // by one would give the same bytes here but would part a pair that started out unequal.
        QTest::newRow("mute, linked bridge second inverts the pair through its first")
            << "mute" << true << quint8(0x08) << IntList{7} << "o4:1 o6:1 o7:1" << 1
            << "o4:0 o6:0 o7:0" << "o4 o6 o7";

        // phase (kind 3): value 1 = inverted
        QTest::newRow("phase, kind on, linked inverted")
            << "phase" << true << quint8(0) << IntList{0} << "p4:0 p0:1" << 1 << "p4:1 p0:0" << "p0 p4";
        QTest::newRow("phase, kind off, bridged partner copies")
            << "phase" << false << quint8(0x04) << IntList{0} << "p4:0 p5:0 p0:0" << 1
            << "p4:1 p5:1 p0:0" << "p4 p5";
        QTest::newRow("phase, linked pair start copies to its second")
            << "phase" << true << quint8(0x08) << IntList{6} << "p4:0 p6:0 p7:0" << 1
            << "p6:1 p7:1" << "p4 p6 p7";

        // delay: spreads with every kind off
        QTest::newRow("delay 1900 + 50 reaches 1920, kinds off")
            << "delay" << false << quint8(0) << IntList{0} << "d4:1000 d0:1900" << 1050
            << "d4:1050 d0:1920" << "d0 d4";
        // Going from 100 to 40 is -60. Output 1 drops from 300 to 240; output 0 is already at the
        // lower limit, does not move and is not reported.
        QTest::newRow("delay down, linked at 0 stays")
            << "delay" << false << quint8(0) << IntList{0, 1} << "d4:100 d0:0 d1:300" << 40
            << "d0:0 d1:240" << "d1 d4";
        // 0x0C bridges both pairs. Output 4 rises by 96 and 5 copies it; the linked output 7 is
        // reached through 6, where 10 + 96 = 106, and then copies that.
        QTest::newRow("delay, bridged n and linked bridge second")
            << "delay" << false << quint8(0x0C) << IntList{7} << "d4:0 d5:0 d6:10 d7:10" << 96
            << "d4:96 d5:96 d6:106 d7:106" << "d4 d5 d6 d7";
        QTest::newRow("delay, not linked") << "delay" << false << quint8(0) << IntList{} << "d4:0 d0:5" << 96
                                           << "d4:96 d0:5" << "d4";
    }
    void edits()
    {
        QFETCH(QString, edit);
        QFETCH(bool, kindOn);
        QFETCH(quint8, bridgeBits);
        QFETCH(IntList, grouped);
        QFETCH(QString, start);
        QFETCH(int, value);
        QFETCH(QString, after);
        QFETCH(QString, changed);

        const int n = 4;
        g_systemBlocks[0][SystemByte::BridgeBits] = bridgeBits;
        // An empty list leaves output 4 in its own group, so the row tests an output without any
        // links.
        if (!grouped.isEmpty()) {
            g_outputLinkGroup[n] = 100;
            for (int o : grouped)
                g_outputLinkGroup[o] = 100;
        }
        // For a delay edit this falls through to the phase kind, which is why the assignment below
        // is skipped then: delay has no kind to switch.
        const LinkKind kind = edit == "gain" ? LinkKindGain : edit == "mute" ? LinkKindMute : LinkKindPhase;
        if (edit != "delay")
            g_linkKindEnabled[kind] = kindOn;
        setValues(start);

        OutputChanges c;
        if (edit == "gain")
            c = setOutputGain(n, value);
        else if (edit == "mute")
            c = setOutputMuted(n, value != 0);
        else if (edit == "phase")
            c = setOutputPhase(n, value != 0);
        else
            c = setOutputDelay(n, value);

        for (const Token &t : tokens(after))
            QVERIFY2(valueOf(t.field, t.output) == t.value,
                     qPrintable(QStringLiteral("%1%2 is %3, expected %4").arg(QLatin1Char(t.field)).arg(t.output)
                                    .arg(valueOf(t.field, t.output)).arg(t.value)));
        // The change set must match exactly. Outputs held at a limit must not appear in it, and
        // bridged partners must.
        QCOMPARE(changesText(c), sortedChanges(changed));
    }

    void delayPageMembership()
    {
        // The delay page spreads over its own groups, not the link groups.
        g_outputLinkGroup[2] = g_outputLinkGroup[3] = 100;
        // Output 2 shares its link group with 3 and its delay group with 8, so the result shows
        // which of the two arrays the edit followed.
        g_outputDelayLinkGroup[2] = g_outputDelayLinkGroup[8] = 1;
        LinkScope scope;
        // Points the edit at another membership array. Without a scope the edits of this class use
        // g_outputLinkGroup.
        scope.groups = g_outputDelayLinkGroup;
        const OutputChanges c = setOutputDelay(2, 20, scope);
        QCOMPARE(g_workImage.outputs[8].delay, quint16(20));
        QCOMPARE(g_workImage.outputs[3].delay, quint16(0));
        QCOMPARE(c.outputs(FieldDelay), (IntList{2, 8}));
        // A delay-only change is not one that concerns the sub volume, in contrast to the solo
        // checked in soloMutesOnlyShownOutputs.
        QVERIFY(!c.touchesSubVolume());
        // The scope works for gain as well: with the gain kind on, the edit reaches 8 through the
        // delay groups.
        g_linkKindEnabled[LinkKindGain] = 1;
        QVERIFY(setOutputGain(2, 610, scope).has(8, FieldGain));
    }

    // The delay page's distance mode and reset button (n = 4, grouped with 7
    // in g_outputLinkGroup, bridge pair 4/5 on in the rows that say so).
    void delayPageEdits_data()
    {
        QTest::addColumn<QString>("edit");      // distance, reset, restore; "x" fields are distances
        QTest::addColumn<quint8>("bridgeBits");
        QTest::addColumn<QString>("start");     // d/g and x:distance, b:backup, D/G: saved delay/gain
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("changed");
        // A distance spreads like a delay: +50 takes output 7 from 1900 to 1950, held at 1920. The
        // value lives in the caller's array, yet the change is reported as a delay change, hence
        // the d in the last column.
        QTest::newRow("distance spreads and clamps") << "distance" << quint8(0) << "x4:100 x7:1900" << 150
                                                     << "x4:150 x7:1920" << "d4 d7";
        // The bridged partner takes the value itself, 20, whatever it held before. Output 7 is
        // only linked and takes the difference: 0 + 10 = 10.
        QTest::newRow("distance partner copies") << "distance" << quint8(0x04) << "x4:10 x5:500 x7:0" << 20
                                                 << "x5:20 x7:10" << "d4 d5 d7";
        // Both outputs save what they had and go to delay 0 and gain 600. Output 7 was at gain 600
        // already, so only its delay is reported.
        QTest::newRow("reset saves and zeroes, member too") << "reset" << quint8(0) << "d4:96 g4:550 d7:40" << 0
                                                            << "d4:0 g4:600 D4:96 G4:550 d7:0 D7:40" << "g4 d4 d7";
        // Output 7 is already at delay 0 and gain 600. Saving that would overwrite the 300 and 650
        // from an earlier reset and leave nothing to restore, so it is passed over.
        QTest::newRow("reset spares a member at rest") << "reset" << quint8(0) << "d4:96 D7:300 G7:650" << 0
                                                       << "d7:0 g7:600 D7:300 G7:650" << "d4";
        // The opposite case: output 7 holds a delay of 200 and was therefore not reset, so its
        // older save of 5 must not replace the value in use.
        QTest::newRow("restore spares a member holding values") << "restore" << quint8(0)
            << "D4:96 G4:550 d7:200 D7:5" << 0 << "d4:96 g4:550 d7:200" << "g4 d4";
        // Output 7 is at rest and gets 7 and 590 back. Output 4's saved gain equals its present
        // 600, so its gain is not among the changes.
        QTest::newRow("restore of a member at rest") << "restore" << quint8(0) << "D4:96 G4:600 D7:7 G7:590" << 0
                                                     << "d4:96 d7:7 g7:590" << "g7 d4 d7";
        QTest::newRow("reset of distances, partner follows") << "reset" << quint8(0x04) << "x4:300 x5:300" << 0
                                                             << "x4:0 x5:0 b4:300" << "d4 d5";
    }
    void delayPageEdits()
    {
        QFETCH(QString, edit);
        QFETCH(quint8, bridgeBits);
        QFETCH(QString, start);
        QFETCH(int, value);
        QFETCH(QString, after);
        QFETCH(QString, changed);
        g_systemBlocks[0][SystemByte::BridgeBits] = bridgeBits;
        g_outputLinkGroup[4] = g_outputLinkGroup[7] = 100;
        int distances[kOutputCount] = {};
        int backups[kOutputCount] = {};
        // A row with an x field works on the distance array. For the others a null pointer tells
        // resetDelayAndGain to use the delays in the image.
        const bool usesDistances = start.contains(QLatin1Char('x'));
        // Gives the place of an x or b value in the local arrays, or null for the other letters,
        // which the callers then look up in the saved image or the work image.
        const auto at = [&](QChar f, int o) -> int * {
            switch (f.toLatin1()) {
            case 'x': return &distances[o];
            case 'b': return &backups[o];
            default: return nullptr;
            }
        };
        for (const QString &t : start.split(' ')) {
            const QChar f = t.at(0);
            // The index lies between the letter and the colon: in "x7:1900" the colon is at
            // position 2, so one character is taken, "7". Every token here needs its colon, and
            // single spaces must part them, because this split keeps empty parts.
            const int o = t.mid(1, t.indexOf(':') - 1).toInt();
            const int v = t.mid(t.indexOf(':') + 1).toInt();
            if (int *p = at(f, o))
                *p = v;
            else if (f == 'D')
                g_bypassImage.outputs[o].delay = quint16(v);
            else if (f == 'G')
                g_bypassImage.outputs[o].gain = quint16(v);
            else
                setValue(f.toLatin1(), o, v);
        }
        OutputChanges c;
        if (edit == "distance")
            c = setOutputDistance(distances, 4, value);
        else
            c = resetDelayAndGain(4, edit == "reset", usesDistances ? distances : nullptr, backups);
        for (const QString &t : after.split(' ')) {
            const QChar f = t.at(0);
            const int o = t.mid(1, t.indexOf(':') - 1).toInt();
            const int want = t.mid(t.indexOf(':') + 1).toInt();
            int got;
            if (int *p = at(f, o))
                got = *p;
            else if (f == 'D')
                got = g_bypassImage.outputs[o].delay;
            else if (f == 'G')
                got = g_bypassImage.outputs[o].gain;
            else
                got = valueOf(f.toLatin1(), o);
            QVERIFY2(got == want, qPrintable(QStringLiteral("%1 is %2").arg(t).arg(got)));
        }
        QCOMPARE(changesText(c), sortedChanges(changed));
        // Without the distance array there is nothing to edit, and a reset of distances without a
        // backup array is refused as a whole, so no value is zeroed that could not be brought
        // back.
        QVERIFY(!setOutputDistance(nullptr, 4, 10).any());
        QVERIFY(!resetDelayAndGain(4, true, distances, nullptr).any());
    }

    void badOutputChangesNothing()
    {
        // A byte copy of the whole image, so a write to the wrong record is noticed wherever it
        // lands. The calls below use -1 and the first index past the end: 24 for outputs, 36 for
        // inputs, kOutputEqBands for bands. Each must return before it touches an array.
        const QByteArray before(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
        QVERIFY(!setOutputGain(-1, 10).any());
        QVERIFY(!setOutputMuted(24, true).any());
        QVERIFY(!setOutputDelay(-1, 10).any());
        QVERIFY(!toggleSolo(24).any());
        QVERIFY(!chooseChannelType(-1, 22).any());
        QVERIFY(!setOutputBandGain(0, kOutputEqBands, 650).any());
        QVERIFY(!dragOutputBand(-1, 0, 100, 650).any());
        QVERIFY(!resetOutputBands(24).any());
        QVERIFY(!setOutputCrossoverFrequency(24, true, 100).any());
        QVERIFY(!spreadOutputEqMode(-1, 1).any());
        QVERIFY(dragInputBand(36, 0, 100, 650).isEmpty());
        QVERIFY(resetInputBands(-1).isEmpty());
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage), before);
    }

    // --- Solo ---------------------------------------------------------------

    void soloMutesOnlyShownOutputs_data()
    {
        QTest::addColumn<int>("model");       // 0: no second unit
        QTest::addColumn<IntList>("shown");
        // A solo may only silence outputs that the window shows for the current model. In this row
        // 10 and 11 are not in the list, nor is anything from 12 up, and those must keep their on
        // bytes even while the solo lasts.
        QTest::newRow("one unit") << 0 << IntList{0, 1, 2, 3, 6, 7, 8, 9};
        QTest::newRow("model 2") << 2 << IntList{0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
        // Unlike model 2, this list has no 14 and 15, so the same solo must leave them as they
        // were.
        QTest::newRow("model 3") << 3 << IntList{0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 16, 17, 18, 19, 20, 21};
    }
    void soloMutesOnlyShownOutputs()
    {
        QFETCH(int, model);
        QFETCH(IntList, shown); // shown outputs other than the pair 4/5
        g_secondUnitModel = model;
        g_cascadePresent = model != 0;
        setBridgePairStartsForModel(model);
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        muteSome();
        const QByteArray before = onBytes();

        const OutputChanges c = toggleSolo(4);
        // Only the clicked half of the bridged pair carries the flag, while both halves keep
        // sounding.
        QCOMPARE(g_outputSolo[4], 1);
        QCOMPARE(g_outputSolo[5], 0);
        QCOMPARE(int(g_workImage.outputs[4].on), 1);
        QCOMPARE(int(g_workImage.outputs[5].on), 1);
        for (int o = 0; o < kOutputCount; ++o) {
            if (o == 4 || o == 5)
                continue;
            // A shown output must be quiet during the solo. One that is not shown must still have
            // the byte that muteSome() gave it.
            const int expected = shown.contains(o) ? 0 : int(quint8(before.at(o)));
            QVERIFY2(g_workImage.outputs[o].on == expected, qPrintable(QString::number(o)));
        }
        QVERIFY(c.has(4, FieldSolo));
        // An on byte counts as changed only if it moved. Output 3 was muted by muteSome() already,
        // so silencing it changes nothing and must not be reported.
        QVERIFY(c.has(3, FieldOn) == (quint8(before.at(3)) != 0));
        QVERIFY(!c.has(10, FieldOn) && !c.has(22, FieldOn));
        QVERIFY(c.touchesSubVolume());

        const OutputChanges end = toggleSolo(4);
        // Ending the solo brings back each output's own earlier state, not simply "on" everywhere.
        QCOMPARE(onBytes(), before);
        QCOMPARE(g_outputSolo[4], 0);
        QVERIFY(end.has(4, FieldSolo));
        QVERIFY(end.has(1, FieldOn));   // sounded before the solo
        QVERIFY(!end.has(0, FieldOn));  // muted before and during it
    }

    void secondSoloKeepsTheFirstMutes()
    {
        muteSome();
        const QByteArray before = onBytes();
        toggleSolo(1);
        // Moving a solo from 1 to 2 must not take a new snapshot: at this moment the image holds
        // the mutes of the first solo, and saving those would leave the other outputs silent after
        // the second one ends. The check after the last toggle compares with the bytes from before
        // the first solo.
        const OutputChanges second = toggleSolo(2);
        QCOMPARE(g_outputSolo[1], 0);
        QCOMPARE(g_outputSolo[2], 1);
        QCOMPARE(int(g_workImage.outputs[1].on), 0);
        QCOMPARE(int(g_workImage.outputs[2].on), 1);
        QVERIFY(second.has(1, FieldSolo | FieldOn));
        toggleSolo(2);
        QCOMPARE(onBytes(), before);
        // Once the mutes are given back nothing may be kept, or a later clear would write old on
        // bytes over newer ones.
        QVERIFY(!soloMutesKept());
    }

    void everyClearingPathRestores_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("clearSolo") << "clearSolo";
        QTest::newRow("resetLinkGroups(true)") << "reset";
        QTest::newRow("endSolo") << "endSolo";
    }
    void everyClearingPathRestores()
    {
        QFETCH(QString, path);
        muteSome();
        const QByteArray before = onBytes();
        toggleSolo(6);
        g_outputDelayLinkGroup[3] = 2;
        // Three ways to end a solo without clicking it again. Each must bring back the on bytes,
        // put every flag out and let go of the kept mutes.
        if (path == "clearSolo")
            QVERIFY(clearSolo().has(6, FieldSolo));
        else if (path == "reset")
            resetLinkGroups(true);
        else
            endSolo();
        QCOMPARE(onBytes(), before);
        for (int o = 0; o < kOutputCount; ++o)
            QCOMPARE(g_outputSolo[o], 0);
        QVERIFY(!soloMutesKept());
    }

    void resetWithoutFlagKeepsTheSolo()
    {
        toggleSolo(6);
        // With false the link groups are reset but a running solo goes on: output 6 stays lit and
        // output 0 stays silenced by it.
        resetLinkGroups(false);
        QCOMPARE(g_outputSolo[6], 1);
        QCOMPARE(int(g_workImage.outputs[0].on), 0);
    }

    void droppedMutesLeaveNewDataAlone()
    {
        toggleSolo(6);
        // A read-all replaces the image, then the pages clear the flags.
        dropSoloMutes();
        // Plays the part of the data a read-all brings in. As the kept mutes were dropped before,
        // clearSolo() only puts the flag out. Had they still been held, it would have written the
        // on bytes of the old image over the new ones.
        muteSome();
        const QByteArray fresh = onBytes();
        clearSolo();
        QCOMPARE(onBytes(), fresh);
        QCOMPARE(g_outputSolo[6], 0);
        // an image initialisation drops them as well
        toggleSolo(6);
        initParameterImage();
        QVERIFY(!soloMutesKept());
    }

    // A solo across a lost link and a second unit's leaving, step by step as
    // the window runs them: the unit's memory is the shadow (what it was last
    // given), a read puts it into the image and the pages' refresh follows.
    // A click's writes go out at once; "solo n unsent" holds them back until
    // "send a-b" sends those of outputs a to b.
    void soloThroughUnitReads_data()
    {
        QTest::addColumn<bool>("twoUnits");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("soloAfter"); // the lit solo at the end, -1 none
        QTest::newRow("unit 2 leaves and is back") << true << "solo 2, leave, back" << 2;
        QTest::newRow("unit 2's own output") << true << "solo 14, leave, back" << 14;
        // The solo ends while unit 1 is still linked but unit 2 is away, still holding the mutes.
        // On its return it must be given its earlier on bytes, and the solo must not light up
        // again.
        QTest::newRow("ended while unit 2 was away") << true << "solo 2, leave, solo 2, back" << -1;
        QTest::newRow("taken over while unit 2 was away") << true << "solo 14, leave, solo 3, back" << 3;
        QTest::newRow("taken over and ended meanwhile") << true << "solo 14, leave, solo 3, solo 3, back" << -1;
        QTest::newRow("unit 2 back with other mutes") << true << "solo 2, leave, change 16, back" << 2;
        QTest::newRow("relink") << true << "solo 2, unplug, plug, back" << 2;
        QTest::newRow("relink after unit 2 left") << true << "solo 2, leave, unplug, plug, back" << 2;
        // Here the end never reaches a unit, because nothing is sent while unplugged. The units
        // still hold the solo when they are read, so it is lit again. Compare the row "ended while
        // unit 2 was away", where unit 1 did receive the end.
        QTest::newRow("ended while unplugged") << true << "solo 2, unplug, solo 2, plug, back" << 2;
        QTest::newRow("taken over while unplugged") << false << "solo 2, unplug, solo 5, plug" << 2;
        // The reverse: the solo began without a link and no unit ever received it, so after the
        // read the units' own state counts and no solo is lit.
        QTest::newRow("started while unplugged") << false << "unplug, solo 5, plug" << -1;
        // Output 5 was changed at unit 1 itself, so what is read no longer matches what the unit
        // was last given. The solo is given up and the unit's own bytes stand.
        QTest::newRow("unit 1 back with other mutes") << false << "solo 2, unplug, change 5, plug" << -1;
        QTest::newRow("a new second unit") << false << "solo 2, back" << 2;
        // Each relink goes by what the units were given last. Solo 4 reached them before the
        // second unplugging and solo 6 did not, so 4 is lit at the end.
        QTest::newRow("second relink") << false << "solo 2, unplug, plug, solo 4, unplug, solo 6, plug" << 4;
        // Only part of the solo's writes reached a unit before it went: it
        // is held as it was last given them, not as the window holds them.
        QTest::newRow("unit 2 leaves with part of the solo") << true << "solo 2 unsent, send 0-13, leave, back" << 2;
        // Sending 0-11 stops at the last output of unit 1, so unit 2 leaves without any of the
        // solo. In the row before, 0-13 had also reached unit 2's first two outputs, 12 and 13.
        QTest::newRow("unit 2 leaves before the solo reaches it") << true << "solo 2 unsent, send 0-11, leave, back" << 2;
        QTest::newRow("unit 2 leaves with part of a takeover")
            << true << "solo 14, solo 2 unsent, send 0-11, leave, back" << 2;
        QTest::newRow("unit 2's own solo, part of it sent") << true << "solo 14 unsent, send 0-13, leave, back" << 14;
        QTest::newRow("unplugged with part of the solo") << false << "solo 5 unsent, send 0-3, unplug, plug" << 5;
        QTest::newRow("two units unplugged with part of the solo")
            << true << "solo 5 unsent, send 0-15, unplug, plug, back" << 5;
    }
    void soloThroughUnitReads()
    {
        QFETCH(bool, twoUnits);
        QFETCH(QString, steps);
        QFETCH(int, soloAfter);
        // Set even for the rows with one unit: whether a second unit is there now is told by
        // g_cascadePresent alone, and the steps switch that on and off.
        g_secondUnitModel = 2;
        g_cascadePresent = twoUnits;
        muteSome();
        // Image and shadow start out equal, as after a finished read, so every later difference
        // comes from the steps.
        g_shadowImage = g_workImage;
        const QByteArray before = onBytes();
        QByteArray changedUnits[2]; // what a unit changed by itself holds from then on
        bool linked = true;
        // The scanner: what differs goes to the units in use.
        auto send = [&linked] {
            // Without a link nothing is copied, so the shadow keeps what the units last received.
            // Unit 2's half is included only while that unit is present.
            for (int o = 0; linked && o < (g_cascadePresent ? kOutputCount : kUnitOutputs); ++o)
                g_shadowImage.outputs[o].on = g_workImage.outputs[o].on;
        };
        // The end of a unit's read: its memory in the image, then the pages.
        auto read = [&](int unit) {
            // Units count from 1 here, so unit 2 covers the second half of the outputs.
            for (int o = (unit - 1) * kUnitOutputs; o < unit * kUnitOutputs; ++o)
                g_workImage.outputs[o].on = g_shadowImage.outputs[o].on;
            // The order matters. The decision needs the unit's bytes already in the image, and it
            // has to come before clearSolo(), which is the refresh that would otherwise end the
            // solo. Only a solo that was kept is released again, and the final send brings the
            // units in line with the result.
            const bool kept = keepSoloThroughRead(unit);
            clearSolo();
            if (kept)
                releaseSoloAfterRead();
            send();
        };
        // Counts units from 0, unlike read(). It looks at the shadow, meaning what the unit holds,
        // and not at the work image.
        auto unitHolds = [](int u) {
            QByteArray b;
            for (int o = u * kUnitOutputs; o < (u + 1) * kUnitOutputs; ++o)
                b.append(char(g_shadowImage.outputs[o].on));
            return b;
        };
        for (const QString &step : steps.split(QStringLiteral(", "))) {
            const QStringList w = step.split(QLatin1Char(' '));
            if (w[0] == QLatin1String("solo")) {
                toggleSolo(w[1].toInt());
                // value(2) gives an empty string when the step has no third word, so "solo 2" is
                // sent at once.
                if (w.value(2) != QLatin1String("unsent"))
                    send();
            } else if (w[0] == QLatin1String("send")) {
                // Outputs first to last, as the scanner sends them, up to the leaving.
                const QStringList range = w[1].split(QLatin1Char('-'));
                // "send 0-13" covers a range, and a lone number would send just that output. The
                // copy here does not look at the link flag, so a row has to place this step before
                // the unit leaves.
                for (int o = range[0].toInt(); o <= range.value(1, range[0]).toInt(); ++o)
                    g_shadowImage.outputs[o].on = g_workImage.outputs[o].on;
            } else if (w[0] == QLatin1String("leave")) {
                // The hold comes first, while g_cascadePresent still says that unit 2 is there.
                holdSoloForUnit2Return();
                g_cascadePresent = false;
            } else if (w[0] == QLatin1String("back")) {
                // Set before the read, so that the send at the end of read() covers unit 2 as
                // well.
                g_cascadePresent = true;
                read(2);
            } else if (w[0] == QLatin1String("unplug")) {
                // Unplugging takes away the whole chain, so the second unit goes too. "plug" reads
                // unit 1 only, and a row with two units needs a "back" step after it.
                holdSoloForRelink();
                linked = false;
                g_cascadePresent = false;
            } else if (w[0] == QLatin1String("plug")) {
                linked = true;
                read(1);
            } else if (w[0] == QLatin1String("change")) {
                // Changed at the unit itself while no link to it was up.
                const int o = w[1].toInt();
                // Flips the byte in the shadow only, so the image does not know of it until the
                // next read. The unit's bytes are noted right after the flip and replace the
                // starting bytes in the final comparison for that unit.
                g_shadowImage.outputs[o].on = g_shadowImage.outputs[o].on ? 0 : 1;
                changedUnits[o / kUnitOutputs] = unitHolds(o / kUnitOutputs);
            }
        }
        for (int o = 0; o < kOutputCount; ++o)
            QVERIFY2(g_outputSolo[o] == (o == soloAfter ? 1 : 0), qPrintable(QStringLiteral("flag %1").arg(o)));
        if (soloAfter >= 0) {
            // The solo still mutes what it muted, and one click ends it.
            QCOMPARE(int(g_shadowImage.outputs[soloAfter].on), 1);
            // Output 1 sounds at the start and no row solos it, so while a solo is lit it must be
            // silent.
            QVERIFY(!g_shadowImage.outputs[1].on);
            toggleSolo(soloAfter);
            send();
        }
        // Every unit back as the user had it; a unit changed by itself as it is.
        for (int u = 0; u < (g_cascadePresent ? 2 : 1); ++u)
            QCOMPARE(unitHolds(u), changedUnits[u].isEmpty() ? before.mid(u * kUnitOutputs, kUnitOutputs)
                                                             : changedUnits[u]);
        QVERIFY(!soloMutesKept());
    }

    // --- Type choice -----------------------------------------------------------

    void chooseTypeResetsEveryTime()
    {
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x04;
        // The second round chooses the type the output already has. It must reset the record all
        // the same, so an equal type is no reason to return early.
        for (int round = 0; round < 2; ++round) {
            g_workImage.outputs[4].crossover.highPassFrequency = 1234;
            g_workImage.outputs[4].mix[0] = 77;
            g_workImage.outputs[5].crossover.lowPassFrequency = 999;
            const OutputChanges c = chooseChannelType(4, 23);
            QCOMPARE(int(channelTypeOf(4)), 23);
            QCOMPARE(int(g_workImage.outputs[4].crossover.highPassFrequency), 20);
            QCOMPARE(int(g_workImage.outputs[4].crossover.lowPassFrequency), 80);
            QVERIFY(g_workImage.outputs[4].mix[0] != 77);
            // The bridged partner becomes a byte-for-byte copy of the first record, which also
            // wipes out the 999 written into it above.
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage.outputs[5]), kOutputRecordSize),
                     QByteArray(reinterpret_cast<const char *>(&g_workImage.outputs[4]), kOutputRecordSize));
            QCOMPARE(c.outputs(FieldRecord), (IntList{4, 5}));
        }
        g_systemBlocks[0][SystemByte::BridgeBits] = 0;
        // With the bridge off, a marker in output 5 shows that choosing a type for 4 stays with 4.
        g_workImage.outputs[5].gain = 1;
        QCOMPARE(chooseChannelType(4, 1).outputs(FieldRecord), IntList{4});
        QCOMPARE(int(g_workImage.outputs[5].gain), 1);
    }
    // --- Inputs ----------------------------------------------------------------

    void inputEdits_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<bool>("eqKind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<IntList>("changed");

        // Delay groups A..C (no kind switch).
        QTest::newRow("delay spreads with a clamp") << "d0:470 d3:475 L0:1 L3:1 d5:10" << false << false
            << "delay 0 490" << "d0:480 d3:480 d5:10" << IntList{0, 3};
        QTest::newRow("delay group 0 never moves") << "d0:100 d1:100 L0:0 L1:0" << false << false
            << "delay 0 150" << "d0:150 d1:100" << IntList{0};
        QTest::newRow("delay other group stays") << "d0:100 d1:100 L0:1 L1:2" << false << false
            << "delay 0 50" << "d0:50 d1:100" << IntList{0};
        // Going from 100 to 20 is -80, which would take input 2 from 30 below zero, so it stops at
        // 0.
        QTest::newRow("delay down clamps at 0") << "d0:100 d2:30 L0:3 L2:3" << false << false
            << "delay 0 20" << "d0:20 d2:0" << IntList{0, 2};
        QTest::newRow("delay unchanged does nothing") << "d0:100 d2:30 L0:3 L2:3" << false << false
            << "delay 0 100" << "d0:100 d2:30" << IntList{};
        // Input 20 belongs to the second unit. With no cascade it is left alone although its group
        // matches; the next row has the unit present and the delay spreads.
        QTest::newRow("absent unit not spread to") << "d0:100 d20:100 L0:1 L20:1" << false << false
            << "delay 0 200" << "d0:200 d20:100" << IntList{0};
        QTest::newRow("chained unit spread to") << "d0:100 d20:100 L0:1 L20:1" << true << false
            << "delay 0 200" << "d0:200 d20:200" << IntList{0, 20};
        QTest::newRow("reset saves and zeroes") << "d0:100 s0:0 d1:40 s1:0 L0:1 L1:1" << false << false
            << "reset 0" << "d0:0 s0:100 d1:0 s1:40" << IntList{0, 1};
        // Input 1 is already at 0, so its save of 50 is kept instead of being replaced by 0.
        // inputResetRoundTrip shows what this is for.
        QTest::newRow("reset keeps a linked zero's save") << "d0:100 d1:0 s1:50 L0:1 L1:1" << false << false
            << "reset 0" << "d0:0 s0:100 d1:0 s1:50" << IntList{0};
        // Input 1 holds 30 and still gets its saved 50, because the clicked strip decides for the
        // group. The delay page of the outputs differs: there a member holding values is spared.
        QTest::newRow("restore follows the clicked strip") << "d0:0 s0:100 d1:30 s1:50 L0:1 L1:1" << false << false
            << "restore 0" << "d0:100 d1:50" << IntList{0, 1};
        QTest::newRow("reset skips an absent unit") << "d0:100 d20:40 L0:1 L20:1" << false << false
            << "reset 0" << "d0:0 d20:40 s20:0" << IntList{0};

        // Band edits: the band link group only while the EQ kind is on.
        QTest::newRow("gain kind off moves nobody") << "g0:600 g1:600 E0:1 E1:1" << false << false
            << "gain 0 650" << "g0:650 g1:600" << IntList{0};
        // A gain spreads as a difference: +50 would take input 1 from 700 to 750, held at 720.
        QTest::newRow("gain kind on clamps") << "g0:600 g1:700 g2:600 E0:1 E1:1 E2:1" << false << true
            << "gain 0 650" << "g0:650 g1:720 g2:650" << IntList{0, 1, 2};
        // Here the difference is -40, and 500 - 40 = 460 is held at 480.
        QTest::newRow("gain down clamps at -12 dB") << "g0:600 g1:500 E0:1 E1:1" << false << true
            << "gain 0 560" << "g0:560 g1:480" << IntList{0, 1};
        QTest::newRow("gain unchanged does nothing") << "g0:650 g1:600 E0:1 E1:1" << false << true
            << "gain 0 650" << "g0:650 g1:600" << IntList{};
        QTest::newRow("gain group 0 is no group") << "g0:600 g1:600 E0:0 E1:0" << false << true
            << "gain 0 650" << "g0:650 g1:600" << IntList{0};
        // Frequency and bandwidth spread as the value itself, unlike gain: input 1 goes from 500
        // to 900 and not up by 800.
        QTest::newRow("freq spreads same value") << "f0:100 f1:500 E0:4 E1:4" << false << true
            << "freq 0 900" << "f0:900 f1:900" << IntList{0, 1};
        QTest::newRow("freq kind off") << "f0:100 f1:500 E0:4 E1:4" << false << false
            << "freq 0 900" << "f0:900 f1:500" << IntList{0};
        QTest::newRow("bandwidth spreads same value") << "w0:10 w1:90 E0:4 E1:4" << false << true
            << "bw 0 40" << "w0:40 w1:40" << IntList{0, 1};
        // Each band saves its own gain and goes to the flat value of 600. The save of bypass-all
        // is set to 600 as well, so that a later restore of all bands does not bring back a gain
        // from before this bypass.
        QTest::newRow("bypass saves linked gains") << "g0:660 g1:540 A0:700 A1:700 E0:1 E1:1" << false << true
            << "bypass 0" << "g0:600 S0:660 A0:600 g1:600 S1:540 A1:600" << IntList{0, 1};
        // Input 1 is flat already. Saving 600 would lose its earlier 690, so it is passed over and
        // not reported.
        QTest::newRow("bypass keeps an already flat band's save")
            << "g0:660 g1:600 S1:690 A1:700 E0:1 E1:1" << false << true
            << "bypass 0" << "g0:600 S0:660 g1:600 S1:690 A1:700" << IntList{0};
        // Input 1 has a gain of 630, so it is not bypassed, and its old save must not overwrite
        // that. Input 2 is flat and gets its 540 back.
        QTest::newRow("restore only the bypassed linked band")
            << "g0:600 S0:660 g1:630 S1:690 g2:600 S2:540 E0:1 E1:1 E2:1" << false << true
            << "unbypass 0" << "g0:660 g1:630 g2:540" << IntList{0, 2};
        QTest::newRow("bypass kind off") << "g0:660 g1:540 S1:0 E0:1 E1:1" << false << false
            << "bypass 0" << "g0:600 g1:540 S1:0" << IntList{0};
        QTest::newRow("allpass sets the default gain") << "g0:660 t0:0 g1:540 t1:0 E0:1 E1:1" << false << true
            << "allpass 0" << "g0:600 t0:3 g1:600 t1:3" << IntList{0, 1};
        QTest::newRow("peaking keeps the gain") << "g0:600 t0:3 g1:600 t1:3 E0:1 E1:1" << false << true
            << "peaking 0" << "g0:600 t0:0 t1:0" << IntList{0, 1};
        // Only frequency and bandwidth are copied, and the gain of input 1 stays. The source
        // itself does not change, so it is not in the list.
        QTest::newRow("shape copy ignores the kind") << "f0:900 w0:40 g0:650 f1:100 w1:5 g1:600 E0:2 E1:2"
            << false << false << "shape 0" << "f1:900 w1:40 g1:600" << IntList{1};

        // The curve's edits: a linked input follows a dragged gain but keeps
        // its frequency; bypass-all leaves the single bypass's saves.
        QTest::newRow("drag moves linked gains only") << "g0:600 f0:100 g1:700 f1:500 E0:1 E1:1" << false << true
            << "drag 0 900 650" << "g0:650 f0:900 g1:720 f1:500" << IntList{0, 1};
        QTest::newRow("drag kind off") << "g0:600 f0:100 g1:700 f1:500 E0:1 E1:1" << false << false
            << "drag 0 900 650" << "g0:650 f0:900 g1:700" << IntList{0};
        QTest::newRow("bypass all of the group") << "g0:660 g1:540 E0:1 E1:1" << false << true
            << "bypassall 0" << "g0:600 A0:660 S0:600 g1:600 A1:540" << IntList{0, 1};
        QTest::newRow("bypass all keeps a flat linked band's save") << "g0:660 g1:600 A1:700 E0:1 E1:1" << false
            << true << "bypassall 0" << "g0:600 A0:660 g1:600 A1:700" << IntList{0};
        QTest::newRow("restore all of the group") << "g0:600 A0:660 g1:600 A1:540 E0:1 E1:1" << false << true
            << "restoreall 0" << "g0:660 A0:600 g1:540 A1:600" << IntList{0, 1};
        // For inputs the type stays as it was, 3 here, while gain, frequency, bandwidth and the
        // save of bypass-all return to their defaults. An output's band reset also sets the type
        // to 0.
        QTest::newRow("band reset of the group") << "g0:660 f0:900 w0:10 t0:3 A0:650 g1:700 E0:1 E1:1" << false
            << true << "bandreset 0" << "g0:600 f0:400 w0:95 t0:3 A0:600 g1:600" << IntList{0, 1};
        QTest::newRow("band reset kind off") << "g0:660 g1:700 E0:1 E1:1" << false << false << "bandreset 0"
            << "g0:600 g1:700" << IntList{0};
    }

    void inputEdits()
    {
        QFETCH(QString, setup);
        QFETCH(bool, cascade);
        QFETCH(bool, eqKind);
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        QFETCH(IntList, changed);
        // Gives each input a band group of its own, with numbers well away from the small ones
        // used in the setup texts. This must come before setInputValues, whose E fields overwrite
        // it.
        for (int i = 0; i < kInputCount; ++i)
            g_inputEqLinkGroup[i] = 100 + i;
        g_cascadePresent = cascade;
        g_linkKindEnabled[LinkKindEq] = eqKind ? 1 : 0;
        setInputValues(setup);
        // The returned list has to match in order too, so the edit must name the inputs in
        // ascending order.
        QCOMPARE(runInputEdit(edit), changed);
        for (const Token &t : tokens(expected))
            QVERIFY2(inputValue(t.field, t.output) == t.value,
                     qPrintable(QStringLiteral("%1%2 is %3").arg(t.field).arg(t.output).arg(inputValue(t.field, t.output))));
    }

    // Band and crossover edits of outputs: band kBand of n (0, or 4 for a
    // bridged n), kinds equaliser and crossover, unit 1's bridge bits (4/5
    // by bit 2, 6/7 by bit 3). A partner copy also brings its first's mixer
    // row (the default types differ): "r" on the partner.
    void outputBandEdits_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<quint8>("bridgeBits");
        QTest::addColumn<bool>("eqKind");
        QTest::addColumn<bool>("crossoverKind");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("changed");

        // Band strip edits.
        QTest::newRow("gain: linked clamp at +12 dB and turn peaking")
            << "g0:600 g1:700 t1:3 g2:600 E0:100 E1:100 E2:100" << quint8(0) << true << false << "gain 0 650"
            << "g0:650 g1:720 t1:0 g2:650" << "e0 e1 e2";
        QTest::newRow("gain down clamps at -12 dB") << "g0:600 g1:500 E0:100 E1:100" << quint8(0) << true << false
            << "gain 0 560" << "g0:560 g1:480" << "e0 e1";
        QTest::newRow("gain kind off moves nobody") << "g0:600 g1:700 t1:3 E0:100 E1:100" << quint8(0) << false << false
            << "gain 0 650" << "g0:650 g1:700 t1:3" << "e0";
        QTest::newRow("gain equal to the stored code does nothing") << "g0:650 g1:600 t1:3 E0:100 E1:100" << quint8(0)
            << true << false << "gain 0 650" << "g1:600 t1:3" << "";
        QTest::newRow("gain of a bridged first reaches its second") << "g4:600" << quint8(0x04) << false << false
            << "gain 4 630" << "g4:630 g5:630" << "e4 e5 r5";
        QTest::newRow("gain, linked pair start copies to its second") << "g6:650 E0:100 E6:100" << quint8(0x08) << true
            << false << "gain 0 630" << "g0:630 g6:680 g7:680" << "e0 e6 e7 r7";
        QTest::newRow("gain, linked bridge second reached through its first") << "g6:650 E0:100 E7:100" << quint8(0x08)
            << true << false << "gain 0 630" << "g6:680 g7:680" << "e0 e6 e7 r7";
        QTest::newRow("frequency, linked take the same") << "f0:100 f1:500 E0:100 E1:100" << quint8(0) << true << false
            << "freq 0 900" << "f0:900 f1:900" << "e0 e1";
        QTest::newRow("frequency kind off") << "f0:100 f1:500 E0:100 E1:100" << quint8(0) << false << false
            << "freq 0 900" << "f0:900 f1:500" << "e0";
        QTest::newRow("frequency equal to the stored one does nothing") << "f0:900 f1:500 E0:100 E1:100" << quint8(0)
            << true << false << "freq 0 900" << "f1:500" << "";
        // Output 0 already has a bandwidth of 40, yet the value still goes to the group and output
        // 1 moves from 90 to 40. Gain and frequency return early in that case. Only output 1 is
        // reported, as only it changed.
        QTest::newRow("bandwidth goes out whole, also unchanged") << "w0:40 w1:90 E0:100 E1:100" << quint8(0) << true
            << false << "bw 0 40" << "w0:40 w1:40" << "e1";
        QTest::newRow("bandwidth kind off") << "w0:40 w1:90 E0:100 E1:100" << quint8(0) << false << false << "bw 0 50"
            << "w0:50 w1:90" << "e0";
        QTest::newRow("bypass saves linked gains") << "g0:660 g1:540 A0:700 A1:700 E0:100 E1:100" << quint8(0) << true
            << false << "bypass 0" << "g0:600 S0:660 A0:600 g1:600 S1:540 A1:600" << "e0 e1";
        QTest::newRow("bypass keeps an already flat band's save") << "g0:660 g1:600 S1:690 A1:700 E0:100 E1:100"
            << quint8(0) << true << false << "bypass 0" << "g0:600 S0:660 g1:600 S1:690 A1:700" << "e0";
        QTest::newRow("restore only the bypassed linked band")
            << "g0:600 S0:660 g1:630 S1:690 g2:600 S2:540 E0:100 E1:100 E2:100" << quint8(0) << true << false
            << "unbypass 0" << "g0:660 g1:630 g2:540" << "e0 e2";
        QTest::newRow("bypass of a bridged first") << "g4:650 g5:650" << quint8(0x04) << false << false << "bypass 4"
            << "g4:600 S4:650 g5:600" << "e4 e5 r5";
        QTest::newRow("allpass sets the default gain") << "g0:660 g1:540 E0:100 E1:100" << quint8(0) << true << false
            << "allpass 0" << "g0:600 t0:3 g1:600 t1:3" << "e0 e1";
        QTest::newRow("allpass kind off") << "g0:660 g1:540 E0:100 E1:100" << quint8(0) << false << false << "allpass 0"
            << "g0:600 t0:3 g1:540 t1:0" << "e0";
        QTest::newRow("peaking keeps the gain") << "g0:650 t0:3 g1:640 t1:3 E0:100 E1:100" << quint8(0) << true << false
            << "peaking 0" << "g0:650 t0:0 g1:640 t1:0" << "e0 e1";
        QTest::newRow("shape copy ignores the kind") << "f0:900 w0:40 f1:100 w1:5 g1:620 E0:100 E1:100" << quint8(0)
            << false << false << "shape 0" << "f1:900 w1:40 g1:620" << "e1";
        QTest::newRow("shape copy reaches a linked pair's second") << "f0:900 w0:40 E0:100 E6:100" << quint8(0x08)
            << false << false << "shape 0" << "f6:900 f7:900 w7:40" << "e6 e7 r7";

        // The curve's edits.
        QTest::newRow("drag: linked take the frequency and the gain's difference, types stay")
            << "g0:600 f0:100 g1:700 t1:3 f1:500 E0:100 E1:100" << quint8(0) << true << false << "drag 0 900 650"
            << "g0:650 f0:900 g1:720 t1:3 f1:900" << "e0 e1";
        QTest::newRow("drag kind off") << "g0:600 f0:100 g1:700 f1:500 E0:100 E1:100" << quint8(0) << false << false
            << "drag 0 900 650" << "g0:650 f0:900 g1:700 f1:500" << "e0";
        QTest::newRow("drag of a bridged first") << "g4:600" << quint8(0x04) << false << false << "drag 4 300 610"
            << "g4:610 f4:300 g5:610 f5:300" << "e4 e5 r5";
        // Saves into both images, so a single band can be restored later as well as all of them:
        // S1 goes from 610 to the present 540. The input version leaves S alone.
        QTest::newRow("bypass all saves in both images") << "g0:660 g1:540 S1:610 E0:100 E1:100" << quint8(0) << true
            << false << "bypassall 0" << "g0:600 A0:660 S0:660 g1:600 A1:540 S1:540" << "e0 e1";
        QTest::newRow("bypass all keeps a flat linked band's saves") << "g0:660 g1:600 S1:690 A1:700 E0:100 E1:100"
            << quint8(0) << true << false << "bypassall 0" << "g0:600 g1:600 S1:690 A1:700" << "e0";
        QTest::newRow("bypass all kind off") << "g0:660 g1:540 E0:100 E1:100" << quint8(0) << false << false
            << "bypassall 0" << "g0:600 g1:540 A1:600" << "e0";
        QTest::newRow("restore all of the group") << "g0:600 A0:660 g1:600 A1:540 E0:100 E1:100" << quint8(0) << true
            << false << "restoreall 0" << "g0:660 A0:600 g1:540 A1:600" << "e0 e1";
        QTest::newRow("band reset: defaults, peaking, both saves")
            << "g0:660 f0:900 w0:10 t0:3 S0:650 A0:640 g1:700 t1:3 E0:100 E1:100" << quint8(0) << true << false
            << "bandreset 0" << "g0:600 f0:125 w0:64 t0:0 S0:600 A0:600 g1:600 t1:0" << "e0 e1";
        QTest::newRow("band reset kind off") << "g0:660 g1:700 E0:100 E1:100" << quint8(0) << false << false
            << "bandreset 0" << "g0:600 g1:700" << "e0";

        // Crossover frequencies and codes (kind 1).
        QTest::newRow("high-pass moves the group, under its own low-pass")
            << "h0:80 l0:350 h1:100 l1:110 h2:100 l2:5000 E0:100 E1:100 E2:100" << quint8(0) << false << true
            << "hp 0 100" << "h0:100 h1:110 h2:120" << "x0 x1 x2";
        QTest::newRow("high-pass down is held at 20 Hz") << "h0:80 h1:30 E0:100 E1:100" << quint8(0) << false << true
            << "hp 0 20" << "h0:20 h1:20" << "x0 x1";
        QTest::newRow("high-pass kind off") << "h0:80 h1:100 E0:100 E1:100" << quint8(0) << true << false << "hp 0 100"
            << "h0:100 h1:100" << "x0";
        // Moving by -500 would put output 1 at 500, below its high-pass at 800, so it stops there.
        QTest::newRow("low-pass down stops at its own high-pass") << "l0:20000 h1:800 l1:1000 E0:100 E1:100" << quint8(0)
            << false << true << "lp 0 19500" << "l0:19500 l1:800" << "x0 x1";
        // Moving by +2000 would take output 1 from 19000 to 21000, so it is held at 20000.
        QTest::newRow("low-pass up is held at 20 kHz") << "l0:10000 l1:19000 E0:100 E1:100" << quint8(0) << false
            << true << "lp 0 12000" << "l0:12000 l1:20000" << "x0 x1";
        QTest::newRow("high-pass of a linked pair's first reaches its second")
            << "h0:80 l0:350 h6:100 l6:20000 E0:100 E6:100" << quint8(0x08) << false << true << "hp 0 90"
            << "h6:110 h7:110 l7:20000" << "x0 x6 x7 r7";
        QTest::newRow("slope spreads with the kind") << "H0:3 H1:3 E0:100 E1:100" << quint8(0) << false << true
            << "hpslope 0 8" << "H0:8 H1:8" << "x0 x1";
        QTest::newRow("low-pass type kind off") << "Y0:0 Y1:0 E0:100 E1:100" << quint8(0) << true << false
            << "lptype 0 2" << "Y0:2 Y1:0" << "x0";

        // The GEQ/PEQ switch reaches the group whatever the kinds.
        QTest::newRow("to GEQ: the group's bands turn peaking, saves flat")
            << "m1:0 t1:3 S1:650 E0:100 E1:100" << quint8(0) << false << false << "mode 0 1" << "m1:1 t1:0 S1:600"
            << "e1";
        QTest::newRow("to PEQ: types stay") << "m1:1 t1:3 S1:650 E0:100 E1:100" << quint8(0) << false << false
            << "mode 0 0" << "m1:0 t1:3 S1:600" << "e1";
        QTest::newRow("mode of a linked pair's first reaches its second") << "m6:0 E0:100 E6:100" << quint8(0x08)
            << false << false << "mode 0 1" << "m6:1 m7:1" << "e6 e7 r7";
    }
    void outputBandEdits()
    {
        QFETCH(QString, setup);
        QFETCH(quint8, bridgeBits);
        QFETCH(bool, eqKind);
        QFETCH(bool, crossoverKind);
        QFETCH(QString, edit);
        QFETCH(QString, expected);
        QFETCH(QString, changed);
        g_systemBlocks[0][SystemByte::BridgeBits] = bridgeBits;
        g_linkKindEnabled[LinkKindEq] = eqKind ? 1 : 0;
        g_linkKindEnabled[LinkKindCrossover] = crossoverKind ? 1 : 0;
        setOutputBandValues(setup);
        const OutputChanges c = runOutputBandEdit(edit);
        for (const Token &t : tokens(expected))
            QVERIFY2(outputBandValue(t.field, t.output) == t.value,
                     qPrintable(QStringLiteral("%1%2 is %3").arg(t.field).arg(t.output)
                                    .arg(outputBandValue(t.field, t.output))));
        // Compared unsorted, so the text in the table must already be in the order bandChangesText
        // gives.
        QCOMPARE(bandChangesText(c), changed);
        // Only the fields a change names moved.
        QVERIFY(!c.outputs(FieldOn | FieldPhase | FieldGain | FieldDelay | FieldSolo).size());
    }

    // Pair starts come from the channel model's table: per model and cascade
    // state the unit and bit of byte 35, or no pair.
    void bridgePairs_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("cascade");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("unit"); // -1: no pair now
        QTest::addColumn<int>("bit");
        QTest::newRow("unit 1 first") << 0 << false << 4 << 0 << 2;
        QTest::newRow("unit 1 second") << 2 << true << 6 << 0 << 3;
        // Output 5 is the second of the pair 4/5. Only the first output of a pair names it.
        QTest::newRow("no pair starts at 5") << 0 << false << 5 << -1 << 0;
        // The model has a pair at 16, but without the cascade there is no unit 2 to hold the bit,
        // so there is no pair for now.
        QTest::newRow("unit 2's pair without unit 2") << 2 << false << 16 << -1 << 0;
        QTest::newRow("model 2 first") << 2 << true << 16 << 1 << 2;
        QTest::newRow("model 2 second") << 2 << true << 18 << 1 << 3;
        QTest::newRow("model 3 first") << 3 << true << 16 << 1 << 2;
        QTest::newRow("model 2 has no pair at 12") << 2 << true << 12 << -1 << 0;
        // Model 1 has unit 2's pairs at 12 and 14, where models 2 and 3 begin at 16. The bits are
        // again 2 and 3, so a start output alone does not tell its bit without the model.
        QTest::newRow("model 1 first") << 1 << true << 12 << 1 << 2;
        QTest::newRow("model 1 second") << 1 << true << 14 << 1 << 3;
        QTest::newRow("model 1 has no pair at 16") << 1 << true << 16 << -1 << 0;
    }
    void bridgePairs()
    {
        QFETCH(int, model);
        QFETCH(bool, cascade);
        QFETCH(int, start);
        QFETCH(int, unit);
        QFETCH(int, bit);
        g_secondUnitModel = model;
        setBridgePairStartsForModel(model);
        g_cascadePresent = cascade;
        // Other bits of byte 35 are the device's and stay.
        g_systemBlocks[0][SystemByte::BridgeBits] = 0x21;
        // 0x21 has bits 0 and 5 set and 0x42 has bits 1 and 6. The pair bits 2 and 3 are clear in
        // both, and the values differ, so a write to the wrong unit or over a foreign bit shows
        // up.
        g_systemBlocks[1][SystemByte::BridgeBits] = 0x42;
        // A gain that marks the first output, so that the copy to its partner can be recognised
        // below.
        g_workImage.outputs[start].gain = 444;
        const QByteArray before(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage);
        int gotUnit = -1, gotBit = -1;
        QCOMPARE(bridgeBitOf(start, &gotUnit, &gotBit), unit >= 0);
        // Where no pair starts, bridging must be refused without a trace: no reported change, both
        // bytes as before and the image identical.
        if (unit < 0) {
            QVERIFY(!setPairBridged(start, true).any());
            QVERIFY(!pairBridged(start));
            QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0x21);
            QCOMPARE(int(g_systemBlocks[1][SystemByte::BridgeBits]), 0x42);
            QCOMPARE(QByteArray(reinterpret_cast<const char *>(&g_workImage), sizeof g_workImage), before);
            return;
        }
        QCOMPARE(gotUnit, unit);
        QCOMPARE(gotBit, bit);
        const int kept[2] = {0x21, 0x42};
        QVERIFY(!pairBridged(start));
        // Only the partner is reported, because its whole record becomes a copy of the first,
        // whose own record does not change.
        QCOMPARE(setPairBridged(start, true).outputs(FieldRecord), IntList{start + 1});
        QVERIFY(pairBridged(start));
        // The shift binds tighter than the or: for unit 0 and bit 2 this is 0x21 | 0x04 = 0x25.
        QCOMPARE(int(g_systemBlocks[unit][SystemByte::BridgeBits]), kept[unit] | 1 << bit);
        QCOMPARE(int(g_systemBlocks[1 - unit][SystemByte::BridgeBits]), kept[1 - unit]);
        // The channel model reads the same bit: the partner follows its first.
        QVERIFY(isBridged(start, false));
        QVERIFY(isBridged(start + 1, true));
        QCOMPARE(int(g_workImage.outputs[start + 1].gain), 444);
        // Parting a pair clears the bit and alters no record, so the former partner keeps the
        // copied values and no output is reported.
        QVERIFY(!setPairBridged(start, false).any());
        QVERIFY(!pairBridged(start));
        QCOMPARE(int(g_systemBlocks[unit][SystemByte::BridgeBits]), kept[unit]);
        // Both units' pairs at once come apart; the device's bits stay.
        setPairBridged(start, true);
        clearBridgeBits();
        QCOMPARE(int(g_systemBlocks[0][SystemByte::BridgeBits]), 0x21);
        QCOMPARE(int(g_systemBlocks[1][SystemByte::BridgeBits]), 0x42);
    }

    void inputResetRoundTrip()
    {
        // A linked input at 0 that was reset earlier keeps its save, so a
        // restore brings both back.
        setInputValues("d0:100 d1:0 s1:50 L0:2 L1:2");
        // The reset saves 100 for input 0 and skips input 1, which is at 0 with 50 saved. The
        // restore then finds both saves intact. Had the reset saved input 1's zero, the 50 would
        // be lost.
        resetInputDelay(0, true);
        resetInputDelay(0, false);
        QCOMPARE(inputValue('d', 0), 100);
        QCOMPARE(inputValue('d', 1), 50);
    }

    void inputGroupsAndUnits()
    {
        // The second argument is the button, and the result is the input's new group, the button
        // plus 1. Button 1 therefore moves input 4 from group 1 to 2, and pressing it again takes
        // the input out of its group, to 0.
        QCOMPARE(toggleInputDelayGroup(4, 0), 1);
        QCOMPARE(toggleInputDelayGroup(4, 1), 2);
        QCOMPARE(toggleInputDelayGroup(4, 1), 0);
        QCOMPARE(toggleInputDelayGroup(4, 7), 0); // no such button
        QCOMPARE(toggleInputDelayGroup(40, 0), 0);
        g_inputLinkGroup[3] = g_inputLinkGroup[20] = g_inputLinkGroup[35] = 2;
        g_cascadePresent = true;
        // With both units present there is nothing to clear, and the result says so with false. It
        // turns true below once groups of an absent unit are really removed.
        QVERIFY(!clearAbsentInputDelayGroups());
        QCOMPARE(delayLinkedInputs(3), (IntList{20, 35}));
        g_cascadePresent = false;
        // The groups are still stored at this point, so the lookup itself has to leave out the
        // inputs of an absent unit, whether they are the ones asked for or the ones found.
        QCOMPARE(delayLinkedInputs(3), IntList{});
        QCOMPARE(delayLinkedInputs(20), IntList{});
        // Inputs 20 and 35 belong to the absent unit and lose their group. Input 3 keeps its own,
        // even though nobody shares it any more.
        QVERIFY(clearAbsentInputDelayGroups());
        QCOMPARE(g_inputLinkGroup[20], 0);
        QCOMPARE(g_inputLinkGroup[35], 0);
        QCOMPARE(g_inputLinkGroup[3], 2);
        QVERIFY(setInputDelay(-1, 10).isEmpty());
        QVERIFY(setInputBandGain(0, 6, 650).isEmpty());
        QVERIFY(bypassInputBand(36, 0, true).isEmpty());
    }
};

// Builds a main() without a GUI application, which is enough as no widget is used. The .moc file
// below is needed because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestEditCore)
#include "tst_EditCore.moc"
