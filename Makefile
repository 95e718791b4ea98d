# Set-up, build and test in one place.  `make run` and `make test` do all
# set-up on a fresh Debian machine (packages are installed when run as root).

BUILD ?= build
ASAN_BUILD ?= build-asan
SCRIPT ?= examples/hello.smk
JOBS ?= $(shell nproc)
# CI=true (as CI services set it) makes every warning an error.
CMAKE_FLAGS := $(if $(filter true,$(CI)),-DSORA_WERROR=ON,)

PREFIX ?= /usr/local
DESTDIR ?=
# What `make install` put on this machine (DESTDIR empty), for `make uninstall`.
INSTALLED_LIST ?= $(BUILD)/installed-files.txt

.PHONY: all deps build run test asan bench fuzz clean install uninstall deb

all: build

# DEPS_GROUP names an optional package group of install-deps.sh: the tests
# ask for "office" (LibreOffice for the office tests), `make run` for none.
deps:
	@if [ "$$(id -u)" -eq 0 ]; then ./scripts/install-deps.sh $(DEPS_GROUP); else ./scripts/install-deps.sh $(DEPS_GROUP) || true; fi

test asan: DEPS_GROUP = office

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/soramoku $(SCRIPT)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# FIXME: under the sanitizers the desktop toolkit never opens its window on
# Xvfb, so the desktop tests (label gui) run only in the optimised build.
asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSORA_SANITIZE=ON $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 ctest --output-on-failure -j $(JOBS) -LE gui

bench: build
	./bench/run.sh

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Both runtimes (stripped), the manual page, the command reference and the
# desktop's association of .smk scripts with the runtime.  PREFIX is built
# in (--help and the manual name the installed reference); DESTDIR stages
# the files elsewhere, as packaging does.
install: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --strip
	@if [ -z "$(DESTDIR)" ]; then \
	  cp $(BUILD)/install_manifest.txt $(INSTALLED_LIST); \
	  ./packaging/refresh-desktop.sh $(PREFIX); \
	fi

# Removes exactly the files the last `make install` put on this machine
# (the list holds installed paths; DESTDIR, when given, goes in front).
uninstall:
	@if [ ! -f $(INSTALLED_LIST) ]; then echo "nothing installed from $(BUILD) ($(INSTALLED_LIST) is missing)" >&2; exit 1; fi
	sed 's|^|$(DESTDIR)|' $(INSTALLED_LIST) | xargs -r -d '\n' rm -f --
	rm -f $(INSTALLED_LIST)
	@./packaging/refresh-desktop.sh $(PREFIX)

# A Debian package of the runtime in $(BUILD)/deb/, from a staged install
# under /usr; its dependencies are those of the linked libraries.
deb:
	rm -rf $(BUILD)/deb
	$(MAKE) install PREFIX=/usr DESTDIR=$(abspath $(BUILD))/deb/root
	./packaging/build-deb.sh $(BUILD)/deb/root $(BUILD)/deb

# libFuzzer programs for the parsers: build-fuzz/sora-fuzz-<target>.  Clang 16
# (clang 14 crashes on some of the compile-time Shift-JIS literals).
fuzz:
	@if [ "$$(id -u)" -eq 0 ]; then ./scripts/install-deps.sh fuzz; else ./scripts/install-deps.sh fuzz || true; fi
	CC=clang-16 CXX=clang++-16 cmake -S . -B build-fuzz -G Ninja -DSORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target sora_fuzzers fuzz_replay
