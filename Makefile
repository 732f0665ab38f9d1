BUILD_DIR := build
JOBS      := $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: deps configure build run run-offline test bench format clean content devserver art

deps:
	@sh scripts/install-deps.sh

# A new build folder uses Ninja, which compiles a library's sources while the layers below it
# still link; an existing one keeps the generator it was made with.
configure: deps
	@if [ -f $(BUILD_DIR)/CMakeCache.txt ]; then cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS) >/dev/null; \
	else cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null; fi

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Against the local content server (started here unless one answers on its port).
run: build
	@bash scripts/run-with-devserver.sh $(BUILD_DIR) $(ARGS)

# Against no server at all (a name that never resolves): only the preloaded lessons.
run-offline: build
	./$(BUILD_DIR)/pelluvia --server https://offline.invalid $(ARGS)

# Inside a network namespace where only loopback exists (scripts/loopback-only.sh).
test: build
	sh scripts/loopback-only.sh ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout 300

# Rebuilds the sample content's server tree and preloaded resources (output is committed);
# installs what it needs (the art packages, librsvg's Python binding, espeak-ng, vorbis-tools, ffmpeg).
content:
	@sh scripts/install-art-deps.sh
	/usr/bin/python3 scripts/build-content.py

# Redraws the app's own pictures under resources/ (output is committed); installs what it needs.
art:
	@sh scripts/install-art-deps.sh
	/usr/bin/python3 scripts/make-art.py
	/usr/bin/python3 scripts/make-skeletons.py

# Serves content-build/ on port 3000 of 127.0.0.1 and 127.0.1.1 (developer server setting "Local").
devserver: configure
	@cmake --build $(BUILD_DIR) --target pelluvia-devserver -j $(JOBS)
	./$(BUILD_DIR)/pelluvia-devserver --db $(BUILD_DIR)/devserver.sqlite $(ARGS)

bench: build
	sh scripts/loopback-only.sh ./$(BUILD_DIR)/pelluvia_bench

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf $(BUILD_DIR)
