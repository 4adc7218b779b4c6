# Entry points: `make test`, `make play`, `make bench`. Each one installs what
# is missing, configures and builds first, so a fresh Debian machine needs
# nothing else.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test bench play clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@tools/run-benchmarks $(BUILD_DIR)

play: build
	@echo "make play: the headless player is not built yet; 'make test' runs what exists." >&2
	@exit 2

clean:
	rm -rf $(BUILD_DIR)
