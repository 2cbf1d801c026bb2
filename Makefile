# Convenience targets; everything is CMake underneath.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps build run test test-sanitize bench install clean

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

# Builds and runs the saver in a window (Escape or q closes it).
run: build
	./$(BUILD)/frontend/vandrel

# Builds and runs every test.
test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_BENCH=OFF
	cmake --build build-sanitize -j$(JOBS) --target vandrel_tests
	cd build-sanitize && ctest --output-on-failure -j$(JOBS)

bench: build
	./$(BUILD)/bench/vandrel_bench

install: build
	cmake --install $(BUILD)

clean:
	rm -rf $(BUILD) build-sanitize
