# make test: configure, build and run every test, once as a plain build and
# once with AddressSanitizer and UndefinedBehaviorSanitizer.
# make demo: run the nightly program over a few nights of a sample LORD.

BUILD ?= build
SANITIZE_BUILD ?= build-asan
JOBS ?= $(shell nproc)
TEST_PACKAGES = tmux faketime

.PHONY: all build test sanitize-test demo deps clean

all: build

deps:
	@./tools/ensure-packages.sh $(TEST_PACKAGES)

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j$(JOBS)

sanitize-test: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVGL_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j$(JOBS)

# The plain build's run comes last, so the output ends with its summary.
test: deps sanitize-test build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

demo: build
	./demo/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
