# Timing helpers the benchmark scripts share; sourced, not run.

# Microseconds of one run of the command, from bash's own clock (no extra process).
time_us() {
  local t0=$EPOCHREALTIME
  "$@" < /dev/null > /dev/null
  local t1=$EPOCHREALTIME
  echo $(( (${t1/./} - ${t0/./}) ))
}

# The median of the numbers on stdin, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
