# Sourced by run.sh and compare-start.sh: small helpers over the bench
# programs' "key value" output, and the table rows both print.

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

# row FIGURE FILE FORMAT TARGET OP LIMIT: one table line, the numbers in the
# printf FORMAT; OP compares the median with LIMIT: le, abs_le, or none for a
# figure shown only to explain another.
row() {
  local figure=$1 file=$2 format=$3 target=$4 op=$5 limit=${6:-0}
  read -r median low high count < <(summarize "$file")
  awk -v f="$figure" -v fmt="$format" -v m="$median" -v lo="$low" -v hi="$high" -v n="$count" \
      -v t="$target" -v op="$op" -v l="$limit" 'BEGIN {
    v = (op == "abs_le" && m < 0) ? -m : m
    met = (op == "none") ? "" : ((v <= l) ? "yes" : "**no**")
    printf "| %s | " fmt " | " fmt " | " fmt " | %d | %s | %s |\n", f, m, lo, hi, n, t, met }'
}

# ratio_row FIGURE FILE_A FILE_B TARGET LIMIT: one table line for the median
# of FILE_A over the median of FILE_B, met when at most LIMIT; a ratio of
# medians has no min or max, and its runs are both files' counts.
ratio_row() {
  local figure=$1 target=$4 limit=$5 a b count_a count_b
  read -r a _ _ count_a < <(summarize "$2")
  read -r b _ _ count_b < <(summarize "$3")
  awk -v f="$figure" -v a="$a" -v b="$b" -v na="$count_a" -v nb="$count_b" -v t="$target" -v l="$limit" 'BEGIN {
    if (na == 0 || nb == 0 || b <= 0) { printf "| %s | - | | | %d + %d | %s | **no** |\n", f, na, nb, t; exit }
    r = a / b
    printf "| %s | %.2f | | | %d + %d | %s | %s |\n", f, r, na, nb, t, (r <= l) ? "yes" : "**no**" }'
}
