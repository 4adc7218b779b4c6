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

# The headless player on the sample bundle, on the real frame clock, until
# its scripts quit; the log is kept in $(BUILD_DIR)/player.log.
PLAYER_ARGS ?=
play: build
	@$(BUILD_DIR)/Classes/OrvexPlayer $(PLAYER_ARGS) > $(BUILD_DIR)/player.log 2>&1; \
	status=$$?; cat $(BUILD_DIR)/player.log; \
	echo "make play: player exited with status $$status; log in $(BUILD_DIR)/player.log"; exit $$status

clean:
	rm -rf $(BUILD_DIR)
