# The red/green loop and the set-up commands of the README.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc)
DATA ?= $(CURDIR)/data
PREFIX ?= /usr/local/lib/kestovan
GROUP ?=

.PHONY: deps configure build test run install asan-test bench clean

deps:
	@tools/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest -j $(JOBS) --output-on-failure

run: build
	tools/start.sh $(BUILD) $(DATA)

# make install PREFIX=/opt/kestovan [GROUP=kestovan]: with GROUP, the set-group-id installation.
install: build
	tools/install.sh $(BUILD) $(PREFIX) $(GROUP)

$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DKESTOVAN_SANITIZE=ON -DKESTOVAN_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug

asan-test: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest -j $(JOBS) --output-on-failure

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
