# The two commands of the README: `make test` and `make run`; plus `make bench` and `make fuzz`,
# each in a build tree of its own (build/ is the sanitizer test tree).
JOBS ?= $(shell nproc)
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: all bootstrap configure build test run bench fuzz clean

all: build

bootstrap:
	@bash scripts/bootstrap

build/CMakeCache.txt:
	cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DSB_SANITIZE=ON

configure: bootstrap build/CMakeCache.txt

build: configure
	cmake --build build -j $(JOBS)

# Every test once; only the X display tests (label xdisplay) get a retry, and those that needed it are named.
test: build
	@bash scripts/test build $(JOBS)

# The program on the Workbench screen, from an optimised tree of its own (build-run/: no sanitizers, only the
# program, its libraries and run-time files, and the headless runner): in an SDL window when there is a display,
# else headless to its first window, where a sample is typed and the screen goes to build-run/run.png.
build-run/CMakeCache.txt:
	cmake -S . -B build-run $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSB_SANITIZE=OFF

run: bootstrap build-run/CMakeCache.txt
	cmake --build build-run -j $(JOBS) --target scribora sbrun
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  SCRIBORA_DISPLAY=$${SCRIBORA_DISPLAY:-sdl} build-run/sysroot/Scribora/scribora -W; \
	else \
	  echo "No display: run it in a desktop session, or as 'xvfb-run -a make run', for a window; now headless to build-run/run.png."; \
	  build-run/tools/sbrun build-run/run.png && echo "build-run/run.png written."; \
	fi

build-bench/CMakeCache.txt:
	cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DSB_SANITIZE=OFF -DSB_BENCH=ON

# Every benchmark runs; the target fails, naming them, when any of them does not end with 0.
bench: bootstrap build-bench/CMakeCache.txt
	cmake --build build-bench -j $(JOBS)
	@failed=""; for b in build-bench/bench/bench_*; do [ -x "$$b" ] || continue; \
	  "$$b"; rc=$$?; [ $$rc -eq 0 ] || failed="$$failed $${b##*/} (status $$rc)"; done; \
	  if [ -n "$$failed" ]; then echo "make bench: failed:$$failed" >&2; exit 1; fi

build-fuzz/CMakeCache.txt:
	CC=clang CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DSB_SANITIZE=OFF -DSB_FUZZ=ON

.PHONY: fuzz-bootstrap
fuzz-bootstrap:
	@bash scripts/bootstrap fuzz

fuzz: fuzz-bootstrap build-fuzz/CMakeCache.txt
	cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf build build-run build-bench build-fuzz
