#pragma once
// A plain reference for the EQ curve maths: each section evaluated as a
// complex transfer function, point by point. Shared by the tests and the
// benchmark; slow on purpose, written to be obviously right.

#include "eq/EQFilter.h"

namespace EqReference {

// 20 log10 |b(z)/a(z)| at z = e^jw.
double sectionDb(const EQFilter::Biquad &section, double omega);
// The channel's total curve (mode 4 output, mode 3 input) from g_workImage.
void channelTotal(int mode, int channel, double out[EQFilter::kPoints]);

} // namespace EqReference
