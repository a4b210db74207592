# Thin wrapper around CMake. `make` builds and stages build/dist,
# `make run` installs what playing needs, builds the run tree and starts the
# engine, `make test` installs the rest, builds everything (the web build
# too) and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 30
FUZZ_JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); echo $$(( n > 1 ? n / 2 : 1 )))

.PHONY: all deps configure build run test bench bench-build test-sanitize fuzz install deb clean \
	web test-web web-serve

# The targets run one after another: `make -j run` installs before it builds.
.NOTPARALLEL:

# A plain `make` (or build, configure, install, deb) that would configure on
# a machine lacking packages stops with one line, rather than failing inside
# CMake; the targets that install them (deps, run, test, ...) go ahead.
ifeq ($(filter-out all build configure install deb,$(or $(MAKECMDGOALS),all)),)
ifeq ($(wildcard $(BUILD)/Makefile $(BUILD)/build.ninja),)
MISSING := $(shell ./scripts/install-deps --list-missing)
ifneq ($(strip $(MISSING)),)
$(error missing Debian packages:$(MISSING); run 'make deps' to install them, or 'make run' to install, build and start)
endif
endif
endif

all: build

deps:
	./scripts/install-deps

# Configures once; a folder a failed or interrupted configure left behind
# starts afresh (scripts/configure).
configure:
	./scripts/configure --if-needed $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the engine, its drivers, the tools and the demo need: a folder
# that make run configures first leaves the tests out (make test adds them),
# and only the run tree is built.
run:
	./scripts/install-deps --for run
	./scripts/configure --if-needed $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target talvex_dist
	cd $(BUILD)/dist && ./engine

# The web player's tests (tests/web, in headless Chromium) need the web
# build staged first; make test-sanitize never builds it.
test: deps web configure
	@if grep -q '^BUILD_TESTING:[A-Z]*=OFF$$' $(BUILD)/CMakeCache.txt; then \
		echo "make test: adding the tests to $(BUILD)"; \
		cmake $(BUILD) -DBUILD_TESTING=ON; \
	fi
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Every benchmark and its tables, then the full HD map scene over five
# starts of the benchmark program and five of the engine program (how
# steady its frame time is from start to start), then the web player's
# figures (bench/web-figures: the map scene under node against natively,
# the player's download size, the demo's first frame in Chromium).
bench: bench-build build web
	$(BUILD)-bench/bench/talvex_bench
	$(BUILD)-bench/bench/talvex_bench --starts=5 --engine-starts=5
	bench/web-figures $(BUILD) $(BUILD)-bench

# The benchmark program built but not run (CI builds it so it keeps up with
# the code it measures).
bench-build: deps
	./scripts/configure $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DTALVEX_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-bench -j $(JOBS) --target talvex_bench map_scene_timer

test-sanitize: deps
	./scripts/configure $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_SANITIZE=ON
	cmake --build $(BUILD)-sanitize -j $(JOBS)
	cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j $(JOBS) --timeout 900

# Every reader's libFuzzer target (clang, ASan + UBSan) for FUZZ_SECONDS
# each, FUZZ_JOBS at a time; corpora stay in $(BUILD)-fuzz/fuzz/corpus.
fuzz: deps
	./scripts/configure $(BUILD)-fuzz -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEX_FUZZ=ON -DTALVEX_SANITIZE=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD)-fuzz -j $(JOBS) --target talvex_fuzz
	fuzz/run-fuzzers $(BUILD)-fuzz $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The web build (docs/web.md): Debian's emscripten (its own package set),
# zlib, libpng and pugixml from Debian's source packages fetched into
# $(BUILD)/web-debian, the engine in $(BUILD)/web, and the player's static
# folder $(BUILD)/web/player (its system files from the native run tree).
# Debian's emscripten finds its JavaScript modules through NODE_PATH.
WEB_ENV = NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
web:
	./scripts/install-deps --for web
	./scripts/install-deps --for run
	./scripts/configure --if-needed $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target talvex_dist
	./scripts/web-sources $(BUILD)/web-debian
	$(WEB_ENV) emcmake cmake -S web -B $(BUILD)/web -DCMAKE_BUILD_TYPE=Release \
		-DTALVEX_WEB_SOURCES=$(abspath $(BUILD))/web-debian/src \
		-DTALVEX_NATIVE_DIST=$(abspath $(BUILD))/dist >$(BUILD)/web-configure.log || \
		{ cat $(BUILD)/web-configure.log; exit 1; }
	$(WEB_ENV) cmake --build $(BUILD)/web -j $(JOBS)

# The same scenes rendered by the native build and by the web build under
# node must be the same bytes, and the C library's generator must give the
# same numbers (glibc's natively, web/platform/GlibcRand.cpp on the web).
# Then sound and saves in the browser: the web sound module's calls under
# node, the page's sound player and saves in headless Chromium
# (tests/web/player).
test-web: deps build web
	cd $(BUILD)/dist && ../tests/web/web_scenes $(abspath $(BUILD))/web-scenes-native.bin
	node $(BUILD)/web/web_scenes.js $(abspath $(BUILD))/web-scenes-web.bin
	cmp $(BUILD)/web-scenes-native.bin $(BUILD)/web-scenes-web.bin
	$(BUILD)/tests/web/rand_sequence $(BUILD)/web-rand-native.txt
	node $(BUILD)/web/rand_sequence.js $(abspath $(BUILD))/web-rand-web.txt
	cmp $(BUILD)/web-rand-native.txt $(BUILD)/web-rand-web.txt
	TALVEX_WEB_BUILD=$(abspath $(BUILD))/web node --test tests/web/player/audio_calls.test.js
	node tests/web/player/run-pages.js $(BUILD)/web $(BUILD)/web-player-tests
	@echo "test-web: scenes, generator, sound and saves: 3 passed, 0 failed"
	# The browser script host under node against the native engine.
	./tests/web/script-games.sh $(BUILD)

# A game in the web player on localhost, with the headers that let the page
# use SharedArrayBuffer (talvex-bundle --web --serve): GAME is a game folder,
# or the name of one in games/ or the run tree's games/ (default: the demo).
GAME ?= demo
PORT ?= 8000
web-serve: build web
	@game=$(GAME); [ -f "$$game/game.inf" ] || game=games/$(GAME); \
	[ -f "$$game/game.inf" ] || game=$(BUILD)/dist/games/$(GAME); \
	exec $(BUILD)/dist/talvex-bundle --web --serve --port $(PORT) "$$game"

# Installs the engine as Linux software below PREFIX (staged below DESTDIR
# when given): talvex and the tools in bin/, lib/talvex/, share/talvex/.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the same files below /usr: $(BUILD)/talvex_*.deb.
deb: build
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD)-bench $(BUILD)-sanitize $(BUILD)-fuzz
