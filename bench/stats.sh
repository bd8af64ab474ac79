# Sourced by run.sh: small helpers over the bench programs' "key value" output.

# value KEY FILE: the value printed for KEY, or nothing.
value() { awk -v key="$1" '$1 == key { print $2; exit }' "$2"; }

# summarize FILE: "median min max count" of the numbers in FILE, one a line.
# The median is the nearest-rank one, like the programs' own.
summarize() {
  sort -g "$1" | awk '{ v[NR] = $1 }
    END {
      if (NR == 0) { print "- - - 0"; exit }
      m = int((NR + 1) / 2)
      print v[m], v[1], v[NR], NR
    }'
}

# percentile P FILE: nearest-rank P-th percentile of the first column.
percentile() {
  sort -g "$2" | awk -v p="$1" '{ v[NR] = $1 }
    END { r = int(p / 100 * NR); if (r < p / 100 * NR) r++; if (r < 1) r = 1; print v[r] }'
}
