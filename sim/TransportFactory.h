#pragma once
// Chooses the transport from the environment, so that nothing above the
// seam knows whether it talks to the amplifier or to the simulator.
//
//   HARLO_DEVICE unset or "hidapi"   the amplifier through hidapi
//   HARLO_DEVICE=simulator           the simulated amplifier, one unit
//   HARLO_DEVICE=simulator:unit2=C   with a second unit of model A, C or D
//   HARLO_DEVICE=simulator:unit2=D,unit2after=5
//                                    whose link bits show after 5 status polls
//   HARLO_DEVICE=simulator:state=FILE,dump=FILE,log=FILE
//                                    starts from a complete preset file, keeps
//                                    its memory in a complete preset file and
//                                    logs every frame (sim/SimulatorState.h)
//
// Options combine in any order; state= is applied first, so unit2= can
// override what the file says about unit 2. An unknown option or a file that
// cannot be used is one warning line; the simulator then keeps its defaults.
//
// The start-up code installs the result: HidTransport::install(createTransportFromEnvironment()).

#include "device/HidTransport.h"

#include <memory>

std::unique_ptr<HidTransport> createTransportFromEnvironment();
// The same for a given value of HARLO_DEVICE.
std::unique_ptr<HidTransport> createTransport(const QString &setting);
