#!/usr/bin/env bash
# Renders the program's PNG icons from packaging/vantiko.svg (needs ImageMagick); run after changing the SVG.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
for size in 48 128 256; do
    # Render large and scale down, so that thin graticule lines stay smooth; no time stamps in the file.
    convert -background none -density 384 "$top/packaging/vantiko.svg" -resize "${size}x${size}" -depth 8 \
        -strip -define png:exclude-chunks=date,time "$top/packaging/vantiko-$size.png"
done
