# SPDX-License-Identifier: GPL-2.0-or-later
# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 5
FUZZ_WORKERS ?= 1

.PHONY: play test setup setup-test build-release build-test pictures fuzz fuzz-smoke build-fuzz deb format

# Installs what is missing, builds the game (Release; the program alone, nothing else) and
# starts it: the program lays out the player's game directory from assets/ itself. The game's
# own ends are no failure of make: Exit to Dos (0) and an interruption (255: Ctrl-C, the window
# closed, Quit).
play: setup
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS) --target skyleap
	@$(RELEASE_DIR)/skyleap; code=$$?; [ $$code -eq 0 ] || [ $$code -eq 255 ] || exit $$code

# The same set-up, a build with AddressSanitizer, UndefinedBehaviorSanitizer and -Werror, a
# few seconds of each fuzzer, and every test (ctest's summary is the last word).
test: setup-test build-test
	$(MAKE) fuzz-smoke
	$(MAKE) web-for-test
	$(MAKE) cross-for-test
	ctest --test-dir $(TEST_DIR) --output-on-failure -j $(JOBS)

setup:
	scripts/setup.sh

setup-test:
	scripts/setup.sh --test

build-release:
	cmake -S . -B $(RELEASE_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

build-test:
	cmake -S . -B $(TEST_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYLEAP_SANITIZE=ON -DSKYLEAP_WERROR=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

# The Debian package build/deb/skyleap_<version>_amd64.deb, built by debhelper from a copy of
# the sources in build/deb/ (install it with `apt install ./build/deb/skyleap_*.deb`).
deb:
	scripts/setup.sh --deb
	JOBS=$(JOBS) scripts/build_deb.sh build/deb

# Lays out every C++ file of ours as .clang-format says (ctest FormatCheck checks it).
format: setup-test
	tests/layout/format_check.sh . --write

# Rebuilds the hill picture generator and rewrites assets/hill00.pcx .. hill14.pcx.
pictures:
	cmake -S . -B build/pictures -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_TESTS=OFF
	cmake --build build/pictures --target hillgen -j $(JOBS)
	build/pictures/tools/hillgen/hillgen assets

# libFuzzer on every reader of outside input listed in tests/fuzz/targets.txt (clang): the
# inputs that once failed first, then each target for FUZZ_SECONDS (FUZZ_WORKERS processes
# each). `make test` runs them for FUZZ_SMOKE_SECONDS.
fuzz: setup-test build-fuzz
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_WORKERS)

fuzz-smoke: setup-test build-fuzz
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SMOKE_SECONDS)

build-fuzz:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DSKYLEAP_SANITIZE=ON -DSKYLEAP_TESTS=OFF -DCMAKE_PROJECT_skyleap_INCLUDE=$(CURDIR)/cmake/Fuzz.cmake
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target fuzz_all

# Builds the Release game and its benchmarks, then takes every measurement of
# docs/PERFORMANCE.md (about two minutes; Google Benchmark comes from libbenchmark-dev).
.PHONY: bench
bench: setup-test build-release web
	bench/perf_bench.sh $(RELEASE_DIR)
	bench/perf_startup.sh $(RELEASE_DIR)/skyleap
	bench/competition_bench.sh $(RELEASE_DIR)/skyleap
	bench/perf_cup.sh $(RELEASE_DIR)/skyleap
	bench/perf_window.sh $(RELEASE_DIR)/skyleap
	bench/perf_key_to_screen.sh $(RELEASE_DIR)/skyleap
	bench/key_script_bench.sh $(RELEASE_DIR)/skyleap
	bench/perf_inputs.sh $(RELEASE_DIR)/skyleap
	bench/perf_web.mjs

# The browser game: the same program compiled by Debian's Emscripten into build/web (a page,
# the program's .js and .wasm, every game file inside the .wasm); `make web-play` serves it.
WEB_DIR := build/web
WEB_BUILD_DIR := build/web-build
EMSCRIPTEN_ENV := NODE_PATH=/usr/share/nodejs
.PHONY: web web-play setup-web web-for-test web-flight-table
# The page's icons come from a native build (ICON_BUILD_DIR, the Release one unless told).
ICON_BUILD_DIR ?= $(RELEASE_DIR)
web: setup-web
	@[ -f $(ICON_BUILD_DIR)/CMakeCache.txt ] || \
	  cmake -S . -B $(ICON_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_TESTS=OFF
	cmake --build $(ICON_BUILD_DIR) --target icons -j $(JOBS)
	$(EMSCRIPTEN_ENV) emcmake cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_BUILD_TYPE=Release \
	  -DSKYLEAP_TESTS=OFF -DSKYLEAP_WEB_DIR=$(CURDIR)/$(WEB_DIR) \
	  -DSKYLEAP_ICON_DIR=$(CURDIR)/$(ICON_BUILD_DIR)/icons
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD_DIR) --target web -j $(JOBS)

web-play: web
	node scripts/serve_web.mjs $(WEB_DIR) 8000

setup-web:
	scripts/setup.sh --web

# make test's browser tests run on this build (the page, and the flight table under node);
# without Emscripten they are skipped (and say so).
web-for-test:
	@if command -v emcc >/dev/null; then $(MAKE) web web-flight-table ICON_BUILD_DIR=$(TEST_DIR); \
	else echo "Emscripten is missing: the browser game is not built and its tests are skipped"; fi

web-flight-table: web
	$(EMSCRIPTEN_ENV) cmake --build $(WEB_BUILD_DIR) --target flight_table -j $(JOBS)

# The flight table for arm64 and i386, built by Debian's cross compilers into build/cross-*
# and run under qemu: the jump's arithmetic gives the kept table's bits there too. make test
# builds them where the compilers are, and ctest's FlightTable_arm64 and _i386 run them.
CROSS_DIR := build/cross
.PHONY: cross setup-cross cross-for-test
cross: setup-cross cross-for-test
	tests/jump/bits/check.sh arm64 $(CROSS_DIR)-arm64/flight_table
	tests/jump/bits/check.sh i386 $(CROSS_DIR)-i386/flight_table

setup-cross:
	scripts/setup.sh --cross

cross-for-test:
	@for arch in arm64:aarch64 i386:i686; do \
	  name=$${arch%%:*}; compiler=$${arch##*:}-linux-gnu-g++; \
	  if command -v $$compiler >/dev/null; then \
	    cmake -S . -B $(CROSS_DIR)-$$name -DCMAKE_TOOLCHAIN_FILE=cmake/Cross-$$name.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_FLIGHT_TABLE_ONLY=ON >/dev/null && \
	    cmake --build $(CROSS_DIR)-$$name -j $(JOBS) --target flight_table || exit 1; \
	  else echo "$$compiler is missing: the $$name flight table is not built, its test skipped"; \
	  fi; \
	done
