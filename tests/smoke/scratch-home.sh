# Sourced by the smoke tests: a scratch folder removed on exit, with a home and data folder of its own,
# so no test reads or leaves settings, remembered window places or data of the user running it.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share"
mkdir -p "$HOME" "$scratch/data"
