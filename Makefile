# The two commands of the README: `make play` and `make test`.
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: play test setup setup-test build-release build-test pictures

# Installs what is missing, builds the game (Release), lays out the game directory, starts it.
play: setup build-release
	scripts/play.sh $(RELEASE_DIR)/skyleap

# The same set-up, a build with AddressSanitizer, UndefinedBehaviorSanitizer and -Werror, and
# every test.
test: setup-test build-test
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

# Rebuilds the hill picture generator and rewrites assets/hill00.pcx .. hill14.pcx.
pictures:
	cmake -S . -B build/pictures -DCMAKE_BUILD_TYPE=Release -DSKYLEAP_TESTS=OFF
	cmake --build build/pictures --target hillgen -j $(JOBS)
	build/pictures/tools/hillgen/hillgen assets
