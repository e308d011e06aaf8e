# Sourced by the swarmrun demos and benchmark, from the project root. swarmrun runs the
# patch tool as tools/symset/symset from where it starts; a scratch project root holding
# that path keeps them independent of which build placed the tools (the plain build puts
# them at tools/<name>/<name>, the sanitizer build keeps them in its build folder).
# Sets build, swarmrun and root, and adds root to the array `temporary` for the caller
# to remove.
build=$(cd "${BUILD:-build}" && pwd)

tool() {
    if [ -x "$build/tools/$1/$1" ]; then echo "$build/tools/$1/$1"; else echo "$PWD/tools/$1/$1"; fi
}

swarmrun=$(tool swarmrun)
root=$(mktemp -d)
temporary+=("$root")
mkdir -p "$root/tools/symset"
ln -s "$(tool symset)" "$root/tools/symset/symset"
