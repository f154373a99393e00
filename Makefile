# The README's commands. Everything real happens in CMake; these are thin wrappers.
BUILD  ?= build
JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

# What `make demo` needs to build and run the editor, and nothing more.
DEMO_PACKAGES = g++ cmake make libncurses-dev nlohmann-json3-dev libtomlplusplus-dev
# What `make test` needs on top: GoogleTest, the terminal (tmux), the fixed
# dates (faketime), the manual-page and package checks (mandoc, dpkg-dev,
# lintian, file), the pictures (ansilove, chromium), the benchmarks (python3), the
# sanitizer and fuzz builds (clang) and the layout check (clang-format, which
# clang does not bring); the shared-folder tests' default ACLs (acl) and second
# view of a folder (bindfs), the feed reader (newsboat) and the timer's check
# (systemd's systemd-analyze); node and npm for the terminal engine.
TEST_PACKAGES = libgtest-dev clang clang-format tmux faketime mandoc dpkg-dev lintian file ansilove python3 chromium \
                python3-feedparser libxml2-utils acl bindfs newsboat systemd $(BENCH_PACKAGES)
# What `make bench` needs on top of the demo's: the pseudo-terminal drivers
# (python3, tmux), the instruction counts (valgrind's callgrind) and nano, the
# editor a typed key is measured against.
BENCH_PACKAGES = python3 tmux valgrind nano

# Warnings are shown but stop no user's build: a newer compiler than ours has
# warnings of its own, and a new user's first `make demo` must not end on one.
# CI sets WERROR=ON, and there they are errors.
WERROR ?= OFF

# One build folder, always configured the same way, so that `make demo`,
# `make test` and plain `make` share it and never rebuild each other's work.
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DVESTAMAR_WERROR=$(WERROR) -DCMAKE_INSTALL_PREFIX=$(PREFIX)

# The sub-makes of CMake's build are ours too: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory

.PHONY: all build deps deps-demo deps-test deps-bench test demo install package bench clean sanitize fuzz

all: build

# Installs with apt-get what is missing when run as root; otherwise prints the
# command that would, to be run as root: with sudo in front where sudo is
# installed (a minimal Debian has none, and the user then becomes root with su).
define install_missing
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	$(2) \
	if [ -z "$$missing" ]; then echo "deps: all packages present"; \
	elif [ "$$(id -u)" = 0 ]; then apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing; \
	else echo "deps: missing:$$missing"; \
	  if command -v sudo > /dev/null; then echo "deps: run: sudo apt-get update && sudo apt-get install -y$$missing"; \
	  else echo "deps: run as root (su -): apt-get update && apt-get install -y$$missing"; fi; exit 1; fi
endef

deps-demo:
	$(call install_missing,$(DEMO_PACKAGES),)

deps-test: deps-demo
	$(call install_missing,$(TEST_PACKAGES),{ command -v node && command -v npm; } >/dev/null || missing="$$missing nodejs npm";)
# The engine tests' terminal engine (xterm.js, pinned in tests/engine) runs on node:
# Debian's nodejs and npm come in above when the commands are missing (a node from
# elsewhere that brings its own npm does as well); npm ci installs the engine.
	@if [ ! -f tests/engine/node_modules/.package-lock.json ] || \
	    [ tests/engine/package-lock.json -nt tests/engine/node_modules/.package-lock.json ]; then \
	  cd tests/engine && npm ci --no-audit --no-fund; \
	else echo "deps: terminal engine present"; fi

deps-bench: deps-demo
	$(call install_missing,$(BENCH_PACKAGES),)

deps: deps-test

build:
	@$(CONFIGURE) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

test: deps-test
	@$(MAKE) build
	@cd $(BUILD) && ctest --output-on-failure --progress --no-tests=error -j $(JOBS)

demo: deps-demo
	@$(MAKE) build
	@bash data/make_demo.sh $(BUILD)

# The programs, the shipped files, the manual pages and the documents under
# PREFIX (DESTDIR=... stages them elsewhere, as a packager does).
install: build
	@cmake --install $(BUILD) --strip

# A Debian package that installs under /usr, in a build of its own (no tests,
# so no GoogleTest needed).
package: deps-demo
	@cmake -S . -B $(BUILD)/deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
	  -DVESTAMAR_WERROR=$(WERROR) > /dev/null
	@cmake --build $(BUILD)/deb -j $(JOBS)
	@cd $(BUILD)/deb && cpack -G DEB
	@echo "package: $$(ls $(BUILD)/deb/*.deb)"

bench: deps-bench
	@$(MAKE) build
	bash bench/run_all.sh $(BUILD)

clean:
	rm -rf $(BUILD)

# The whole suite built with clang++ under the address and undefined-behaviour
# checkers (tests/sanitize/ holds their settings and the suppressions).
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
sanitize: deps-test
	CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)"
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
# env.sh finds its suppression file from its own place, which only bash tells.
	bash -c '. tests/sanitize/env.sh && cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)'

# Every fuzz target of tests/fuzz/ for FUZZ_SECONDS each (libFuzzer, clang++),
# starting from the seeds that tests/fuzz/make_seeds.sh makes from the fixtures.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz: deps-test
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESTAMAR_FUZZ=ON \
	  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $(SANITIZE_FLAGS)"
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	bash tests/fuzz/run_all.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)
