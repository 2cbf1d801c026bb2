# Convenience targets; everything is CMake underneath.
JOBS ?= $(shell nproc)
BUILD ?= build

.PHONY: deps build run test test-sanitize bench install package clean windows test-windows

deps:
	./scripts/install-deps.sh

# In CI (CI=true) compiler warnings are errors.
ifeq ($(CI),true)
WERROR := ON
else
WERROR := OFF
endif

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR=$(WERROR)
	cmake --build $(BUILD) -j$(JOBS)

# Builds and runs the saver in a window (Escape or q closes it).
run: build
	./$(BUILD)/frontend/vandrel

# Builds and runs every test.
test: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

# The tests again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DVANDREL_SANITIZE=ON -DVANDREL_BUILD_BENCH=OFF \
		-DVANDREL_WERROR=$(WERROR)
	cmake --build build-sanitize -j$(JOBS) --target vandrel_tests
	cd build-sanitize && ctest --output-on-failure -j$(JOBS)

# Tick cost and presented bytes per scene and size, then the peak memory of a headless run.
bench: build
	./$(BUILD)/bench/vandrel_bench
	./$(BUILD)/bench/vandrel_peak_memory 1920 1080 6000

install: build
	cmake --install $(BUILD)

# The Debian package $(PACKAGE_BUILD)/vandrel_<version>_amd64.deb, then a check of what it
# holds. Its own build tree: the program alone, with Debian's hardening flags.
PACKAGE_BUILD ?= $(BUILD)/deb
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_BUILD_TESTS=OFF \
	    -DVANDREL_BUILD_BENCH=OFF \
	    -DCMAKE_C_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CFLAGS)" \
	    -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)"
	cmake --build $(PACKAGE_BUILD) -j$(JOBS) --target package
	./scripts/check-package.sh $(PACKAGE_BUILD)/vandrel_*_amd64.deb

# The Windows screen saver, cross-built with mingw-w64: $(WINDOWS_BUILD)/vandrel.scr, the
# installer vandrel-setup-<version>.exe and a zip; then its tests, run under wine.
WINDOWS_BUILD ?= build-windows
windows:
	./scripts/install-deps.sh windows
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
		-DVANDREL_BUILD_BENCH=OFF -DVANDREL_WERROR=$(WERROR) -DVANDREL_LINUX_PROGRAM=$(abspath $(BUILD))/frontend/vandrel
	cmake --build $(WINDOWS_BUILD) -j$(JOBS)

# The Linux program is built too: the Windows headless driver is compared with it.
test-windows: build windows
	cd $(WINDOWS_BUILD) && ctest --output-on-failure -j$(JOBS)

clean:
	rm -rf $(BUILD) build-sanitize $(WINDOWS_BUILD)

# Formats the C++ sources with .clang-format, in place; the generators' output is left
# as they write it.
GENERATED := world/sprite_frames.cpp world/sprite_frames.h world/finale_path.h
.PHONY: format
format:
	git ls-files '*.cpp' '*.h' | grep -v -x -F $(addprefix -e ,$(GENERATED)) | xargs clang-format -i
