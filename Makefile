# Set-up and everyday commands; see README.md.
JOBS ?= $(shell nproc)
ifeq ($(CI),true)
BUILD ?= build-ci
CONFIG_FLAGS = -DCMAKE_BUILD_TYPE=Debug -DCORVANTIX_SANITIZE=ON
else
BUILD ?= build
CONFIG_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo
endif

.PHONY: deps configure build test bench fuzz install run clean

# The program's own folder, laid out as an installed copy is (the program, its bundled company
# and the marker the first run looks for).
INSTALL_DIR ?= $(abspath $(BUILD))/install

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD) $(CONFIG_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --prefix $(INSTALL_DIR)

# Opens the strip and the simulated package's window on the bundled company (CORVANTIX_COMPANY
# names another company file).
# Without a display the program says so in one line and ends with status 2, which is no failure
# of the build.
run: install
	@$(INSTALL_DIR)/corvantix || [ $$? -eq 2 ]

bench: deps
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release
	cmake --build build-bench -j $(JOBS)
	@for b in build-bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Each fuzz target runs FUZZ_SECONDS on its seeds; what it finds new stays in build-fuzz/corpus.
FUZZ_SECONDS ?= 60
fuzz: deps
	cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DCORVANTIX_FUZZ=ON
	cmake --build build-fuzz --target corvantix_fuzz -j $(JOBS)
	@for t in build-fuzz/fuzz/fuzz_*; do \
	  name=$${t##*/fuzz_}; mkdir -p build-fuzz/corpus/$$name; \
	  echo "== $$name"; \
	  "$$t" -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    build-fuzz/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

clean:
	rm -rf build build-ci build-bench build-fuzz
