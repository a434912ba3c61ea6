#include "sim/TransportFactory.h"

#include "device/HidapiTransport.h"
#include "sim/SimulatedAmplifier.h"

#include <QDebug>

namespace {

const QString kSimulator = QStringLiteral("simulator");

std::unique_ptr<HidTransport> simulatorFrom(const QString &options)
{
    auto sim = std::make_unique<SimulatedAmplifier>();
    for (const QString &option : options.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = option.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = option.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("unit2") && QStringLiteral("ACD").contains(value) && value.size() == 1)
            sim->setSecondUnit(value.at(0).toLatin1());
        else if (key == QLatin1String("unit2after") && value.toInt() >= 0)
            sim->setSecondUnitLinkAfterPolls(value.toInt());
        else
            qWarning() << "HARLO_DEVICE: unknown simulator option" << option;
    }
    return sim;
}

} // namespace

std::unique_ptr<HidTransport> createTransport(const QString &setting)
{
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
