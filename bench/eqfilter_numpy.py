#!/usr/bin/env python3
"""The EQ curve maths written again in numpy, as a speed and value reference
for bench_eqfilter.

  eqfilter_numpy.py PREFIX [CPP_JSON]
      PREFIX.table:  the 241 table frequencies, written by bench_eqfilter
      PREFIX.image:  the raw working image (11432 bytes)
      PREFIX.totals: its 60 total curves (24 outputs, 36 inputs; 241 doubles each)
      Recomputes all 60 channels from the image, checks the totals, times
      the recompute and, given bench_eqfilter's JSON, prints the ratios.
  eqfilter_numpy.py --crossover-table
      Prints the crossover values at 500/1000/2000/4000 Hz for a 1000 Hz
      corner, every side, type and slope code, as rows for tst_EQFilter.
"""

import json
import sys
import timeit

import numpy as np

W0_PER_HZ = 0.00006544985
TABLE = COS = SIN = None


def use_points(hertz):
    """Sets the evaluation points (the frequency step table)."""
    global TABLE, COS, SIN
    TABLE = np.asarray(hertz, dtype=float)
    omega = 6.2831852 * TABLE / 96000.0
    COS, SIN = np.cos(omega), np.sin(omega)

# (divisor, constants); constant 0 = empty slot, slot 0 first-order on even slopes
LR = [(1, [1]), (1, [1]), (1, [1, 0.70422535211]), (1, [0.70422535211, 0.70422535211]),
      (1, [1, 0.62, 0.62]), (1, [1, 0.5, 0.5]),
      (1, [1, 0.453134315, 0.92592592593, 0.453134315]),
      (1, [0.92592592593, 0.373134315, 0.92592592593, 0.373134315])]
BW = [(1, [1]), (1, [0.70422535]), (1, [1, 0.5]), (1, [0.92592593, 0.38167939]),
      (1, [1, 0.8064616129, 0.3086417953]), (1, [0.96153846, 0.70422535211, 0.2590673575]),
      (1, [1, 0.90909090909, 0.625, 0.2222222222]),
      (1, [0.98039216, 0.83333333, 0.55555556, 0.1953125])]
BESSEL_HP = [(1, [1]), (1.2683112435, [0.70422535]), (1.2854981442, [0.756, 0.72463768]),
             (1.5006420029, [0.96153846, 0.61728395]),
             (1.3854981442, [0.6656, 0.8928571428, 0.54347826]),
             (1.5554981442, [0.980392156, 0.819672131, 0.490196]),
             (1.5554981442, [0.5937, 0.943396226415, 0.757575757576, 0.4424778761]),
             (1.679120141, [0.98039216, 0.89285714, 0.70422535, 0.40650406])]
# (divisor, [(A, B)]): analogue 1/(B s^2 + A s + 1)
BESSEL_LP = [None, (1.3616541287, [(1, 0.3333333333)]),
             (1.75567236868, [(0.5693712514, 0.154812441), (0.430628846, 0)]),
             (2.1139176749, [(0.369, 0.087858766), (0.6278294896, 0.109408)]),
             (1, [(0.6656, 0), (1.1402, 0.4128), (0.6216, 0.3245)]),
             (1, [(1.2217, 0.3887), (0.9686, 0.3505), (0.5131, 0.2756)]),
             (1, [(0.5937, 0), (1.0944, 0.3395), (0.8304, 0.3011), (0.4332, 0.2381)]),
             (3.17961723751, [(0.117235677, 0.02064747), (0.226516664, 0.0259273886),
                              (0.3067559, 0.0294683265), (0.3494916166, 0.031272257)])]


def nearest_step(f):
    """Index of the nearest table entry per frequency; a tie goes up."""
    f = np.asarray(f, dtype=float)
    hi = np.clip(np.searchsorted(TABLE, f, side='left'), 1, len(TABLE) - 1)
    lo = hi - 1
    idx = np.where(TABLE[hi] - f > f - TABLE[lo], lo, hi)
    idx = np.where(f <= TABLE[0], 0, idx)
    return np.where(f > TABLE[-1], len(TABLE) - 1, idx)


def power(b0, b1, b2, c, s):
    return (b1 + (b0 + b2) * c) ** 2 + ((b0 - b2) * s) ** 2


def peaking_db(freq, bw, gain):
    """Rows of band responses, one per band, vectorised over bands and points."""
    f0 = TABLE[nearest_step(freq)]
    w0 = f0 * W0_PER_HZ
    octaves = 0.05 + 0.01 * np.clip(bw, 0, 295)
    # the gain in dB is a float, as in gainToDb
    db = (np.clip(gain, 0, 1200) - 600).astype(np.float32) / np.float32(10)
    a = 10.0 ** (db.astype(float) / 40.0)
    alpha = np.sin(w0) * np.sinh(0.34657359 * octaves * w0 / np.sin(w0))
    cw = (-2 * np.cos(w0))[:, None]
    aa, ad = (alpha * a)[:, None], (alpha / a)[:, None]
    num = power(1 + aa, cw, 1 - aa, COS, SIN)
    den = power(1 + ad, cw, 1 - ad, COS, SIN)
    return 10 * np.log10(num / den)


def crossover_sections(high, freq, ftype, slope):
    """Coefficient rows (b0, b1, b2, a0, a1, a2) of one filter."""
    freq = min(max(freq, 20), 20000)
    if (high and freq == 20) or (not high and freq == 20000) or slope >= 8:
        return []
    if slope != 0 and ftype > 2:
        return []
    rows = []
    if slope != 0 and not high and ftype == 2:
        div, slots = BESSEL_LP[slope]
        g = np.tan(freq / div * W0_PER_HZ / 2)
        for a, b in slots:
            rows.append((g * g, 2 * g * g, g * g, b + a * g + g * g, 2 * g * g - 2 * b, b - a * g + g * g))
        return rows
    div, ks = (1, [1]) if slope == 0 else (LR, BW, BESSEL_HP)[ftype][slope]
    w0 = freq / div * W0_PER_HZ
    c, s, g = np.cos(w0), np.sin(w0), np.tan(w0 / 2)
    for i, k in enumerate(ks):
        if i == 0 and slope % 2 == 0:
            if high:
                rows.append((1, -1, 0, 1 + k * g, k * g - 1, 0))
            else:
                rows.append((g, g, 0, k + g, g - k, 0))
        else:
            al = k * s
            b0 = (1 + c) / 2 if high else (1 - c) / 2
            b1 = -(1 + c) if high else 1 - c
            rows.append((b0, b1, b0, 1 + al, -2 * c, 1 - al))
    return rows


def sections_db(rows):
    if not rows:
        return np.zeros_like(COS)
    q = np.array(rows, dtype=float)[:, :, None]
    num = np.prod(power(q[:, 0], q[:, 1], q[:, 2], COS, SIN), axis=0)
    den = np.prod(power(q[:, 3], q[:, 4], q[:, 5], COS, SIN), axis=0)
    return 10 * np.log10(num / den)


# Channel records inside the image: (offset, size, band count, crossover offset).
def channel_layout():
    out = [(4328 + 296 * o, 10, 256) for o in range(24)]
    inp = [(296 + 112 * i, 6, 88) for i in range(36)]
    return out + inp


def recompute(image):
    layout = channel_layout()
    band_dtype = np.dtype([('f', '<u2'), ('g', '<u2'), ('bw', '<u2'), ('r', 'u1'), ('t', 'u1')])
    bands = [np.frombuffer(image, band_dtype, n, off) for off, n, _ in layout]
    allb = np.concatenate(bands)
    band_db = peaking_db(allb['f'].astype(float), allb['bw'].astype(int), allb['g'].astype(int))
    totals = np.empty((len(layout), len(TABLE)))
    row = 0
    for ch, (off, n, xo) in enumerate(layout):
        x = image[off + xo:off + xo + 8]
        hp = sections_db(crossover_sections(True, x[0] | x[1] << 8, x[2], x[3]))
        lp = sections_db(crossover_sections(False, x[4] | x[5] << 8, x[6], x[7]))
        totals[ch] = band_db[row:row + n].sum(axis=0) + hp + lp
        row += n
    return totals


def crossover_table():
    use_points([500, 1000, 2000, 4000])  # entries of the step table
    for high in (True, False):
        for ftype in range(3):
            for slope in range(8):
                v = sections_db(crossover_sections(high, 1000, ftype, slope))
                name = '%s %s %d' % ('hp' if high else 'lp', ('LR', 'BW', 'Bessel')[ftype], slope)
                print('        {"%s", %s, %d, %d, {%s}},' % (name, 'true' if high else 'false', ftype, slope,
                      ', '.join('%.4f' % d for d in v)))


def main():
    if len(sys.argv) > 1 and sys.argv[1] == '--crossover-table':
        crossover_table()
        return
    prefix = sys.argv[1]
    use_points(np.fromfile(prefix + '.table', dtype='<f8'))
    image = open(prefix + '.image', 'rb').read()
    cpp_totals = np.fromfile(prefix + '.totals', dtype='<f8').reshape(60, len(TABLE))
    totals = recompute(image)
    print('numpy vs C++ totals: max |difference| %.3g dB' % np.max(np.abs(totals - cpp_totals)))
    runs = 50
    best = min(timeit.repeat(lambda: recompute(image), number=runs, repeat=5)) / runs
    print('numpy full recompute, 24 outputs + 36 inputs: %.3f ms' % (best * 1e3))
    if len(sys.argv) > 2:
        report = json.load(open(sys.argv[2]))
        # medians when the run repeated, else the single figures
        times = {b.get('run_name', b['name']): b['real_time'] * {'ns': 1e-9, 'us': 1e-6, 'ms': 1e-3}[b['time_unit']]
                 for b in report['benchmarks']
                 if b.get('run_type') != 'aggregate' or b.get('aggregate_name') == 'median'}
        ours = times['BM_EqFilterAllChannels']
        ref = times['BM_ReferenceAllChannels']
        print('EQFilter, 24 outputs + 36 inputs:  %.3f ms (%.1f %% of a 60 fps frame)' % (ours * 1e3, ours / (1 / 60) * 100))
        print('EQFilter, 24 outputs only:         %.3f ms' % (times['BM_EqFilterOutputs'] * 1e3))
        print('std::complex reference:            %.3f ms  -> EQFilter %.1fx faster' % (ref * 1e3, ref / ours))
        print('numpy reference:                   %.3f ms  -> EQFilter %.1fx faster' % (best * 1e3, best / ours))


if __name__ == '__main__':
    main()
