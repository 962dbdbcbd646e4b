# The two commands that matter: `make play` runs the game, `make test` passes the tests.
# Each does all the set-up on a fresh machine (packages, configure, build) first.
BUILD      ?= build
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build play test test-sanitize test-tsan soak bench screenshots clean fuzz-build fuzz fuzz-ci release

all: build

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/App/vortane $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(BUILD)-asan -G Ninja -DSANITIZE=address -DVORTANE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(BUILD)-asan --output-on-failure -j $(JOBS) --timeout 600

# The threaded suites (names containing "Threads") under ThreadSanitizer.
test-tsan: deps
	cmake -S . -B $(BUILD)-tsan -G Ninja -DSANITIZE=thread -DVORTANE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-tsan -j $(JOBS)
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir $(BUILD)-tsan --output-on-failure -j $(JOBS) -R Threads --timeout 600

# The long soak, outside CI: 100 level loads in one run with random play, retries and next levels
# under AddressSanitizer (the suite's LevelSoak test runs 10), then the resident memory over 100
# loads in a plain build (bench/LevelLoadsBench.cpp).
soak: deps $(BUILD)/build.ninja
	cmake -S . -B $(BUILD)-asan -G Ninja -DSANITIZE=address -DVORTANE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-asan -j $(JOBS) --target game_tests
	VORTANE_SOAK_LOADS=100 SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy VORTANE_ASSETS=$(CURDIR)/assets \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(BUILD)-asan/tests/Game/game_tests --gtest_filter='LevelSoak.*'
	cmake --build $(BUILD) -j $(JOBS) --target level_loads_bench
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BUILD)/bench/level_loads_bench

# The release build of the game, in a folder of its own: optimised, and with VORTANE_RELEASE
# defined, so the development log writes nothing. It checks afterwards that every source of the
# program was compiled with the flag.
release: deps
	cmake -S . -B $(BUILD)-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-DVORTANE_RELEASE=1 \
	  -DVORTANE_TESTS=OFF -DVORTANE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD)-release -j $(JOBS) --target vortane
	@python3 -c 'import json, sys; c = json.load(open(sys.argv[1])); \
	  bad = [e["file"] for e in c if "-DVORTANE_RELEASE=1" not in e["command"]]; \
	  sys.exit("compiled without VORTANE_RELEASE: " + ", ".join(bad)) if bad else print(len(c), "sources compiled with VORTANE_RELEASE")' \
	  $(BUILD)-release/compile_commands.json
	@echo "release program: $(BUILD)-release/App/vortane"

# Pictures of the current game, drawn headless, under $(BUILD)/screenshots/, from the end-to-end
# runs' scripts (tests/App/EndToEnd/), each from a first start (a data folder of its own): level 1
# at its start with the tutorial; the automatic slash cutting the walking enemy, the pieces just
# apart and then flying; the cleared panel; level 2 after its next button; the failed panel after
# the knock off the stage. And clips.png, every clip of the player and the enemies at four moments
# (clips.txt names the rows).
screenshots: build
	@mkdir -p $(BUILD)/screenshots
	rm -rf $(BUILD)/screenshots/data-clear $(BUILD)/screenshots/data-fall
	$(BUILD)/App/vortane --headless --quiet --frames 2800 --data $(BUILD)/screenshots/data-clear \
	  --input tests/App/EndToEnd/level1-clear.json \
	  --screenshot-at 10:$(BUILD)/screenshots/level-start.png \
	  --screenshot-at 634:$(BUILD)/screenshots/slice.png \
	  --screenshot-at 640:$(BUILD)/screenshots/slice-pieces.png \
	  --screenshot-at 2400:$(BUILD)/screenshots/cleared.png \
	  --screenshot-at 2790:$(BUILD)/screenshots/level2-start.png
	$(BUILD)/App/vortane --headless --quiet --frames 1400 --data $(BUILD)/screenshots/data-fall \
	  --input tests/App/EndToEnd/level1-fall.json \
	  --screenshot-at 1350:$(BUILD)/screenshots/failed.png
	$(BUILD)/tools/ClipSheet/clip_sheet assets $(BUILD)/screenshots/clips.png
	@echo "screenshots written to $(BUILD)/screenshots/"

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# The loaders' fuzz targets (tests/fuzz/README.md): a clang build of their own; `make fuzz` runs
# each for FUZZ_SECONDS, `make fuzz-ci` each briefly, several at once.
FUZZ_BUILD      ?= $(BUILD)-fuzz
FUZZ_CXX        ?= clang++
FUZZ_SECONDS    ?= 60
FUZZ_CI_SECONDS ?= 10

fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DVORTANE_FUZZ=ON -DVORTANE_TESTS=OFF -DVORTANE_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	tests/fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-ci: fuzz-build
	tests/fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_CI_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-release $(FUZZ_BUILD)
