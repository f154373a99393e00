# The README's commands. Everything real happens in CMake; these are thin wrappers.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
# What the build, the tests, the package, the pictures (ansilove, chromium), the
# benchmarks (python3) and the sanitizer and fuzz builds (clang) use; nothing else.
PACKAGES = g++ clang cmake make libgtest-dev libncurses-dev tmux faketime mandoc dpkg-dev \
           ansilove python3 nlohmann-json3-dev chromium python3-feedparser libxml2-utils
# Warnings stop the build of `make test` (and CI); other builds only show them.
WERROR ?= OFF

# The sub-makes of CMake's build are ours too: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: deps build test demo package bench clean sanitize fuzz

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	{ command -v node && command -v npm; } >/dev/null || missing="$$missing nodejs npm"; \
	if [ -z "$$missing" ]; then echo "deps: all packages present"; \
	elif [ "$$(id -u)" = 0 ]; then apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	else echo "deps: missing:$$missing"; echo "run: sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; fi
# The engine tests' terminal engine (xterm.js, pinned in tests/engine) runs on node:
# Debian's nodejs and npm come in above when the commands are missing (a node from
# elsewhere that brings its own npm does as well); npm ci installs the engine.
	@if [ ! -f tests/engine/node_modules/.package-lock.json ] || \
	    [ tests/engine/package-lock.json -nt tests/engine/node_modules/.package-lock.json ]; then \
	  cd tests/engine && npm ci --no-audit --no-fund; \
	else echo "deps: terminal engine present"; fi

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESTAMAR_WERROR=$(WERROR) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: WERROR = ON
test: build
	@cd $(BUILD) && ctest --output-on-failure --progress -j $(JOBS)

demo: build
	@bash data/make_demo.sh $(BUILD)

# A Debian package that installs under /usr, in a build of its own (no tests,
# so no GoogleTest needed).
package: deps
	@cmake -S . -B $(BUILD)/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(BUILD)/deb -j $(JOBS)
	@cd $(BUILD)/deb && cpack -G DEB
	@echo "package: $$(ls $(BUILD)/deb/*.deb)"

bench: build
	bash bench/run_all.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# The whole suite built with clang++ under the address and undefined-behaviour
# checkers (tests/sanitize/ holds their settings and the suppressions).
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
sanitize: deps
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	. tests/sanitize/env.sh && cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# Every fuzz target of tests/fuzz/ for FUZZ_SECONDS each (libFuzzer, clang++),
# starting from the seeds that tests/fuzz/make_seeds.sh makes from the fixtures.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTAMAR_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $(SANITIZE_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tests/fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
