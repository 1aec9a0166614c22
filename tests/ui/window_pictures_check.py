#!/usr/bin/env python3
"""The pictures tool of the user guide still works: it writes a PNG of each
window with its plot, each of the window's size and not blank.

  window_pictures_check.py RAF_WINDOW_PICTURES
"""
import os
import struct
import subprocess
import sys
import tempfile

SIZES = {"job-viewer.png": (1048, 753), "point-output.png": (1048, 750),
         "coordinate-edit.png": (913, 632), "plot-dense.png": (1048, 750),
         "plot-dense-zoomed.png": (1048, 750), "save-dialog.png": (880, 540),
         "format-choice.png": (900, 720), "card-dialog.png": (880, 540),
         "coordinate-transform-fit.png": (900, 620),
         "coordinate-transform-projection.png": (900, 620)}

with tempfile.TemporaryDirectory() as folder:
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", HOME=folder, XDG_STATE_HOME=folder,
               XDG_RUNTIME_DIR=folder)
    done = subprocess.run([sys.argv[1], folder], env=env, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    for name, size in SIZES.items():
        data = open(os.path.join(folder, name), "rb").read()
        assert data[:8] == b"\x89PNG\r\n\x1a\n", name
        width, height = struct.unpack(">II", data[16:24])
        assert (width, height) == size, (name, width, height)
        assert len(data) > 10000, (name, len(data))  # a window, not an empty picture
print("pictures written")
