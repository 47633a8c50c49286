# Sourced by the scripts that time whole processes from outside: a scratch home for the program, and
# measure CMD..., which prints the median wall time in ms and the peak memory in MB of five runs.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/home/.config" QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"

measure() {
  local times=() peak=0 start end kb
  for _ in 1 2 3 4 5; do
    start=$(date +%s%N)
    /usr/bin/time -f '%M' -o "$scratch/mem" "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
    kb=$(tail -n 1 "$scratch/mem")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
  echo "$median $((peak / 1024))"
}
