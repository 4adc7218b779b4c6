# Entry points: `make test`, `make play`, `make play-samples`, `make bench`.
# Each one installs what is missing, configures and builds first, so a fresh
# Debian machine needs nothing else.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build test bench play play-samples play-net clean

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

# The headless player on the game bundle (build/GameBundle, compiled from
# game/ by the scene compiler), on the fixed clock (each frame moves it by
# the frame's interval however long the frame takes to draw, and the
# scripts' random numbers start from a fixed seed, so two runs give the same
# frames and sound) with game/play.events: the front end's intro, its
# first-run panel and a first-run choice, the game service's sign-in and
# achievements, the settings (the sound off, the vibration on, the sound on
# again) and back, a tap on the first launcher, the first set's play scene
# (its countdown, swipes, a pause and the resume, the whole 100-second round
# to its results), the results' menu button, the front end again (the quick
# way back), a tap on the third launcher and a game of the third kind's
# play scene up to its results, its menu button, the front end again, a tap
# on the second launcher and the second set's play scene with its sample
# (game/PlaySceneB/play.events, shifted to where that scene loads) up to its
# results and a tweet. GAME_FRAMES ends the run. Its sound is
# mixed on OpenAL's loopback device, recorded in $(BUILD_DIR)/player.wav and
# summed up once per mixed second in the log ($(BUILD_DIR)/player.log).
# Every FRAME_EVERY-th frame is written as a PNG file to $(BUILD_DIR)/play/frames.
# The game starts on fresh preferences ($(BUILD_DIR)/play/home, emptied
# each run), so it runs as a first run every time.
GAME_BUNDLE := $(abspath $(BUILD_DIR))/GameBundle
GAME_FRAMES ?= 8100
GAME_HOME := $(abspath $(BUILD_DIR))/play/home
GAME_ARGS ?= --bundle $(GAME_BUNDLE) --fixed-clock --events $(GAME_BUNDLE)/play.events --frames $(GAME_FRAMES) \
	--config $(GAME_HOME)/play.config
# GLES=2 draws through the OpenGL ES 2.0 device; the configuration decides otherwise.
GLES_ARGS = $(if $(GLES),--gles $(GLES))
AUDIO_ARGS ?= --audio-output loopback --audio-wav $(abspath $(BUILD_DIR))/player.wav --audio-stats
FRAME_EVERY ?= 20
FRAMES_DIR := $(abspath $(BUILD_DIR))/play/frames
# One recipe for both runs: the player, its log, the frames it wrote.
define run-player
	@rm -rf $(FRAMES_DIR) $(GAME_HOME); mkdir -p $(GAME_HOME); \
	cp $(GAME_BUNDLE)/Data/gameservice.json $(GAME_HOME)/; \
	echo '{"socialGame": "$(GAME_HOME)/gameservice.json"}' > $(GAME_HOME)/play.config; \
	ORVEX_USER_ROOT=$(GAME_HOME) $(BUILD_DIR)/Classes/OrvexPlayer $(GLES_ARGS) $(AUDIO_ARGS) $(1) --frames-dir $(FRAMES_DIR) --frame-every $(FRAME_EVERY) \
		> $(BUILD_DIR)/player.log 2>&1; \
	status=$$?; cat $(BUILD_DIR)/player.log; \
	echo "$(2): frames written:"; ls -1 $(FRAMES_DIR)/*.png 2>/dev/null; \
	echo "$(2): player exited with status $$status; log in $(BUILD_DIR)/player.log"; exit $$status
endef
play: build
	$(call run-player,$(GAME_ARGS),make play)

# The headless player on the sample bundle, until its scripts quit.
# The sample's streamed level arrives over a file address while it plays.
# The Game Center sample's configuration gives the game service its file;
# the events answer the plug-ins, tap the GUI menu of level 0, drag the
# window of level 1 and answer the alert of level 2, then drag the GUI kit
# menu's card onto its drop zone and work its controls in level 3.
PLAYER_ARGS ?= --fixed-clock --stream-level file://$(abspath $(BUILD_DIR))/SampleBundle/Data/Raw/extra.pack \
	--config $(abspath $(BUILD_DIR))/SampleBundle/GameCenterSample.config \
	--events $(abspath $(BUILD_DIR))/SampleBundle/Play.events
play-samples: FRAME_EVERY = 30
play-samples: build
	$(call run-player,$(PLAYER_ARGS),make play-samples)

# The networked sample on 127.0.0.1: a master server, a server that
# registers with it, moves a cube, buffers a greeting and instantiates a
# prefab, and a client that finds the server through the master server,
# joins, logs all three and leaves after two seconds, after which the server
# stops too. Their logs are kept in $(BUILD_DIR)/play-net-*.log.
NET_PORT ?= 25000
NET_MASTER_PORT ?= 23466
play-net: build
	@$(BUILD_DIR)/Tools/NetServices/orvex_net_services --role master --port $(NET_MASTER_PORT) \
		> $(BUILD_DIR)/play-net-master.log 2>&1 & master=$$!; \
	ORVEX_NET_ROLE=server ORVEX_NET_PORT=$(NET_PORT) ORVEX_NET_MASTER_PORT=$(NET_MASTER_PORT) ORVEX_NET_LOG=1 \
		$(BUILD_DIR)/Classes/OrvexPlayer --bundle $(abspath $(BUILD_DIR))/NetBundle \
		> $(BUILD_DIR)/play-net-server.log 2>&1 & server=$$!; \
	ORVEX_NET_ROLE=client ORVEX_NET_MASTER_PORT=$(NET_MASTER_PORT) ORVEX_NET_LOG=1 $(BUILD_DIR)/Classes/OrvexPlayer \
		--bundle $(abspath $(BUILD_DIR))/NetBundle > $(BUILD_DIR)/play-net-client.log 2>&1; client=$$?; \
	wait $$server; server=$$?; kill $$master; wait $$master; \
	echo "== master server"; cat $(BUILD_DIR)/play-net-master.log; \
	echo "== server"; cat $(BUILD_DIR)/play-net-server.log; echo "== client"; cat $(BUILD_DIR)/play-net-client.log; \
	echo "make play-net: server exited with status $$server, client with $$client"; \
	[ $$server -eq 0 ] && [ $$client -eq 0 ]

clean:
	rm -rf $(BUILD_DIR)
