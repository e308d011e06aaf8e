# Sourced by the swarmrun demos and benchmarks, from the project root. swarmrun runs the
# patch tool as tools/symset/symset from where it starts; a scratch project root holding
# that path keeps them independent of which build placed the tools (the plain build puts
# them at tools/<name>/<name>, the sanitizer build keeps them in its build folder).
# Sets build, swarmrun, fake_executor and testrom (the stand-in executor and test ROM),
# cpu_time (the benchmarks' timer) and root; everything listed in the array `temporary` is
# removed at exit.
build=$(cd "${BUILD:-build}" && pwd)
fake_executor="$build/testsupport/fake_executor"
testrom="$build/testsupport/testrom.elf"
cpu_time="$build/tools/swarmrun/cpu_time"

tool() {
    if [ -x "$build/tools/$1/$1" ]; then echo "$build/tools/$1/$1"; else echo "$PWD/tools/$1/$1"; fi
}

temporary=()
trap 'rm -rf "${temporary[@]}"' EXIT
swarmrun=$(tool swarmrun)
root=$(mktemp -d)
temporary+=("$root")
mkdir -p "$root/tools/symset"
ln -s "$(tool symset)" "$root/tools/symset/symset"
