#!/bin/sh
# Instructions per NMEA line of the floor, the reader and the whole input path, counted
# by callgrind: reproducible where timings on a busy machine are not.
# Usage: bench/count_nmea_instructions.sh build-rel/bench/bench_nmea_path
set -eu
binary=${1:?path of bench_nmea_path}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out/callgrind.out" \
    --toggle-collect='*counted_floor_passes*' \
    --toggle-collect='*counted_reader_passes*' \
    --toggle-collect='*counted_whole_path_passes*' \
    "$binary" --count-passes >"$out/stdout" 2>"$out/stderr"
cat "$out/stdout"
lines=$(sed -n 's/^\([0-9]*\) lines per pass, \([0-9]*\) counted passes$/\1/p' "$out/stdout")
passes=$(sed -n 's/^\([0-9]*\) lines per pass, \([0-9]*\) counted passes$/\2/p' "$out/stdout")
callgrind_annotate --inclusive=yes "$out/callgrind.out" 2>/dev/null \
    | awk -v lines="$lines" -v passes="$passes" '
        /counted_(floor|reader|whole_path)_passes/ {
            gsub(",", "", $1)
            name = $0; sub(/.*counted_/, "", name); sub(/_passes.*/, "", name)
            per_line[name] = $1 / (lines * passes)
        }
        END {
            for (name in per_line) {
                printf "%-12s %8.1f instructions per line", name, per_line[name]
                if (per_line["floor"] > 0)
                    printf "  %5.2fx the floor", per_line[name] / per_line["floor"]
                printf "\n"
            }
        }' | sort
