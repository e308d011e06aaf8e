# Build, test, demo and benchmark entry points; CMake does the building underneath.
#   make            build tools/rostergen/rostergen, tools/swarmrun/swarmrun, tools/symset/symset
#   make check      install what the tests need, build everything, run every suite
#   make demo       build the tools and what the demos run, then run the demos
#   make bench      benchmarks (never part of check)
#   make format     apply .clang-format to every C and C++ file; format-check only reports
#   make fuzz       build the libFuzzer targets with clang in build-fuzz/ and run each for
#                   FUZZ_SECONDS (default 60), FUZZ_JOBS at a time (default 2)
#   SANITIZE=1      the same, built with AddressSanitizer and UndefinedBehaviorSanitizer
#                   in build-san/ (the tools stay in the build folder), but for the tests of
#                   what only a folder's own Makefile builds, left to the plain build
#   CMAKE_ARGS=...  more options for CMake's configure step
# make needs a C++ compiler and CMake alone; GoogleTest is needed from make check on.

SANITIZE ?= 0
WERROR ?= $(if $(CI),1,0)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS ?= 2
# Make runs again under cmake --build; its folder lines say nothing here.
MAKEFLAGS += --no-print-directory

ifeq ($(SANITIZE),1)
BUILD ?= build-san
else
BUILD ?= build
endif

TOOLS = rostergen swarmrun symset
CMAKE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=$(SANITIZE) -DWERROR=$(WERROR)
# A build folder that make or make demo sets up leaves the tests out, and GoogleTest with them;
# make check and make bench build them, and the folder keeps them from then on.
TESTING = $(if $(wildcard $(BUILD)/CMakeCache.txt),,-DBUILD_TESTING=OFF)
everything: TESTING = -DBUILD_TESTING=ON

.PHONY: all tools everything configure deps check demo bench fuzz format format-check clean

all: tools

configure:
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) $(TESTING) -DTESTS='$(TESTS)' $(CMAKE_ARGS) >/dev/null

# What was asked for and no more: the tests take most of the build's time.
tools: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(TOOLS)

everything: configure
	@cmake --build $(BUILD) -j $(JOBS)

deps:
	@bash scripts/install-deps

check: deps
	@$(MAKE) everything
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

demo: deps
	@$(MAKE) configure
	@cmake --build $(BUILD) -j $(JOBS) --target demo_programs
	@for s in scripts/demo/*.sh; do BUILD=$(BUILD) bash "$$s" || exit 1; done

bench: deps
	@$(MAKE) everything
	@for s in scripts/bench/*.sh; do BUILD=$(BUILD) bash "$$s" || exit 1; done

fuzz:
	@bash scripts/install-deps fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(FUZZ_JOBS) FUZZ_TARGETS="$(FUZZ_TARGETS)" WERROR=$(WERROR) \
		bash scripts/fuzz.sh

# Expected outputs under testdata/ are compared byte for byte and keep their own layout.
FORMATTED = $(shell git ls-files '*.cpp' '*.h' '*.c' | grep -v '/testdata/')

format: deps
	@clang-format -i $(FORMATTED)

format-check: deps
	@clang-format --dry-run -Werror $(FORMATTED)

clean:
	rm -rf build build-san build-fuzz $(foreach tool,$(TOOLS),tools/$(tool)/$(tool) tools/$(tool)/obj)
