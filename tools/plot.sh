#!/bin/sh
# Draws the sine model: above, sin x and the model's output over [0, 2*pi]
# (the embedded model run with the kit's float arithmetic on the host) with the
# points the firmware printed in one cycle of its loop; below, model - sin x.
#   tools/plot.sh [OUTPUT.png]   (default docs/sine.png; from the repository root)
# Intermediate data goes to $BUILD/plot (BUILD defaults to build).
set -eu

BUILD=${BUILD:-build}
OUT=${1:-docs/sine.png}
DATA=$BUILD/plot
SIM=$BUILD/host/f411sim
INSPECT=$BUILD/host/model-inspect
ELF=$BUILD/fw/firmware.elf
SOURCE=Core/Src/sine_model.cc
ROWS=10000  # model rows over [0, 2*pi], the grid model-inspect measures on
STEPS=20    # console lines of one cycle: x advances by pi/10 up to 2*pi

die() {
  echo "plot: $*" >&2
  exit 1
}

command -v gnuplot >/dev/null 2>&1 || die "gnuplot not installed (run make setup)"
gnuplot -e 'set terminal pngcairo' >/dev/null 2>&1 ||
  die "gnuplot has no pngcairo terminal (install gnuplot-nox)"
for f in "$SIM" "$INSPECT" "$ELF"; do
  [ -x "$f" ] || [ -f "$f" ] || die "$f is missing (run make fw host)"
done
[ -f "$SOURCE" ] || die "$SOURCE is missing (run make model)"
mkdir -p "$DATA" 2>/dev/null || die "cannot create $DATA"
mkdir -p "$(dirname "$OUT")" 2>/dev/null || die "cannot create $(dirname "$OUT")"

# The model bytes the firmware embeds, taken from the generated source: awk
# turns every 0xHH of the array into an octal escape, printf writes the bytes.
escapes=$(awk '
  /sine_model\[\].*=.*\{/ { on = 1; next }
  on && /^\};/ { on = 0 }
  on {
    n = split($0, token, /[ ,]+/)
    for (i = 1; i <= n; i++) if (token[i] ~ /^0x[0-9a-fA-F][0-9a-fA-F]$/) {
      v = 16 * (index("0123456789abcdef", tolower(substr(token[i], 3, 1))) - 1) + \
          index("0123456789abcdef", tolower(substr(token[i], 4, 1))) - 1
      printf "\\%03o", v
    }
  }' "$SOURCE")
printf "$escapes" >"$DATA/sine.tflite"
length=$(sed -n 's/^const int sine_model_len = \([0-9]*\);$/\1/p' "$SOURCE")
bytes=$(wc -c <"$DATA/sine.tflite" | tr -d ' ')
[ -n "$length" ] && [ "$bytes" -eq "$length" ] ||
  die "read $bytes model bytes from $SOURCE, its sine_model_len says ${length:-nothing}"

"$INSPECT" --table "$ROWS" "$DATA/sine.tflite" >"$DATA/model.dat" ||
  die "model-inspect could not tabulate the model"
rows=$(awk 'NF == 3' "$DATA/model.dat" | wc -l | tr -d ' ')
[ "$rows" -eq "$ROWS" ] || die "model-inspect gave $rows rows of x y sin(x), expected $ROWS"

# Three lines of test message and greeting, then one cycle of steps (100 ms
# each; --time caps the run should the firmware fall silent).
"$SIM" "$ELF" --lines $((STEPS + 3)) --time 10s >"$DATA/console.txt" 2>"$DATA/sim.err" ||
  die "f411sim failed on $ELF: $(head -n 1 "$DATA/sim.err")"
tr -d '\r' <"$DATA/console.txt" |
  sed -n 's/^x_value : \(-\{0,1\}[0-9.]*\) | y_value : \(-\{0,1\}[0-9.]*\)$/\1 \2/p' \
    >"$DATA/firmware.dat"
points=$(wc -l <"$DATA/firmware.dat" | tr -d ' ')
[ "$points" -eq "$STEPS" ] ||
  die "the firmware printed $points x_value/y_value lines, expected $STEPS (see $DATA/console.txt)"

# Worst error and RMS for the lower panel's title.
summary=$(awk '{ e = $2 - $3; if (e < 0) e = -e; s += e * e; if (e > m) { m = e; at = $1 } }
  END { printf "max |y - sin x| %.4f at x = %.3f, RMS %.4f", m, at, sqrt(s / NR) }' "$DATA/model.dat")

cat >"$DATA/sine.gp" <<EOF
set terminal pngcairo size 960,760 font "DejaVu Sans,11"
set output "$OUT.tmp"
set multiplot layout 2,1 title "Sine model of the NUCLEO-F411RE firmware"
set xrange [0:2*pi]
set xtics ("0" 0, "π/2" pi/2, "π" pi, "3π/2" 3*pi/2, "2π" 2*pi)
set grid
set key top right
set lmargin 12
set title "sin x, the model on the host and the firmware's console (one cycle)"
set ylabel "y"
plot "$DATA/model.dat" using 1:3 with lines lw 5 lc rgb "#c0c0c0" title "sin x", \
     "$DATA/model.dat" using 1:2 with lines lw 1.5 lc rgb "#1f5fbf" title "model, kit arithmetic ($ROWS points)", \
     "$DATA/firmware.dat" using 1:2 with points pt 7 ps 1.2 lc rgb "#d04020" title "firmware, f411sim ($STEPS steps)"
set title "model - sin x: $summary"
set ylabel "error"
set xlabel "x"
set format y "%.3f"
plot "$DATA/model.dat" using 1:(\$2 - \$3) with lines lw 1.5 lc rgb "#1f5fbf" notitle, \
     0 with lines lc rgb "#999999" notitle
unset multiplot
EOF
gnuplot "$DATA/sine.gp" 2>"$DATA/gnuplot.log" || {
  rm -f "$OUT.tmp"
  die "gnuplot failed: $(grep . "$DATA/gnuplot.log" | tail -n 1) (see $DATA/gnuplot.log)"
}
[ -s "$OUT.tmp" ] || die "gnuplot wrote no image"
mv "$OUT.tmp" "$OUT"
echo "plot: wrote $OUT ($summary; $STEPS firmware points)"
