#!/usr/bin/python3
"""Times scikit-image's skeletonize on raw 300 x 300 rasters.

Usage: skeletonize_rasters.py RASTER_DIR
Every *.raw file in RASTER_DIR holds width x height bytes (0 outside); the
file name ends in _<width>x<height>.raw. Prints the mean time in seconds of
skeletonizing all of them once, as "seconds=<value>".
"""
import pathlib
import sys
import timeit

import numpy as np
from skimage.morphology import skeletonize


def main() -> int:
    folder = pathlib.Path(sys.argv[1])
    rasters = []
    for f in sorted(folder.glob("*.raw")):
        width, height = (int(v) for v in f.stem.rsplit("_", 1)[1].split("x"))
        rasters.append(np.fromfile(f, dtype=np.uint8).reshape(height, width).astype(bool))
    if not rasters:
        print("seconds=0")
        return 0

    def run():
        for r in rasters:
            skeletonize(r)

    run()  # warm-up
    repeats = 20
    seconds = timeit.timeit(run, number=repeats) / repeats
    print(f"seconds={seconds:.9f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
