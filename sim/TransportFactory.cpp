/*
 * Turns a setting string into the transport the program talks through. The environment entry point
 * only reads the variable and hands its text on; the choice between the two transports is made in
 * one place. A simulator setting is parsed in two passes: the first collects file paths and puts
 * the other options aside, the second applies those after any preset file is loaded. Bad input
 * leads to a warning, and the caller still gets a transport.
 */
#include "sim/TransportFactory.h"

#include "device/HidapiTransport.h"
#include "sim/SimulatedAmplifier.h"
#include "sim/SimulatorState.h"

#include <QDebug>

namespace {

const QString kSimulator = QStringLiteral("simulator");

std::unique_ptr<HidTransport> simulatorFrom(const QString &options)
{
    auto sim = std::make_unique<SimulatedAmplifier>();
    QString state, dump, log;
    QStringList rest;
    for (const QString &option : options.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = option.section(QLatin1Char('='), 0, 0).trimmed();
        // Takes all after the first equals sign, so dump=a=b.qxah yields a=b.qxah; a comma still
        // ends the option.
        const QString value = option.section(QLatin1Char('='), 1).trimmed();
        // A file key with an empty value falls through to rest and is warned about in the second
        // pass.
        if (key == QLatin1String("state") && !value.isEmpty())
            state = value;
        else if (key == QLatin1String("dump") && !value.isEmpty())
            dump = value;
        else if (key == QLatin1String("log") && !value.isEmpty())
            log = value;
        else
            rest << option;
    }
    if (!state.isEmpty()) {
        QString why;
        if (!SimulatorState::load(*sim, state, &why))
            qWarning().noquote() << "HARLO_DEVICE: simulator state" << state << "refused (" + why
                    + ") - starting from defaults";
    }
    for (const QString &option : qAsConst(rest)) {
        const QString key = option.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = option.section(QLatin1Char('='), 1).trimmed();
        // contains() also accepts an empty value or "AC", hence the size check.
        if (key == QLatin1String("unit2") && QStringLiteral("ACD").contains(value) && value.size() == 1)
            sim->setSecondUnit(value.at(0).toLatin1());
        else if (key == QLatin1String("unit2after") && value.toInt() >= 0)
            sim->setSecondUnitLinkAfterPolls(value.toInt());
        else
            qWarning() << "HARLO_DEVICE: unknown simulator option" << option;
    }
    // Attached last, so loading and options do not reach the observer as changes.
    if (!dump.isEmpty() || !log.isEmpty())
        sim->setObserver(std::make_unique<SimulatorState>(*sim, dump, log));
    return sim;
}

} // namespace

std::unique_ptr<HidTransport> createTransport(const QString &setting)
{
    // For a bare "simulator" mid(10) lies past the end and gives no options.
    if (setting == kSimulator || setting.startsWith(kSimulator + QLatin1Char(':')))
        return simulatorFrom(setting.mid(kSimulator.size() + 1));
    if (!setting.isEmpty() && setting != QLatin1String("hidapi"))
        qWarning() << "HARLO_DEVICE: unknown transport" << setting << "- using hidapi";
    return std::make_unique<HidapiTransport>();
}

std::unique_ptr<HidTransport> createTransportFromEnvironment()
{
    return createTransport(qEnvironmentVariable("HARLO_DEVICE"));
}
