# The two commands of the project: `make run` and `make test`.
JOBS ?= $(shell nproc)
SECONDS ?= 60

.PHONY: deps test run build-dev build-release bench clean format build-fuzz fuzz fuzz-replay

deps:
	./scripts/install-deps

build-dev: deps
	cmake --preset dev
	cmake --build --preset dev -j $(JOBS)

test: build-dev
	ctest --preset dev -j $(JOBS)

build-release: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

# Plays the shipped input script from the logo to the results and back to the menu, as fast as the
# frames compute; the save stays in the data folder, so a second run starts from it.
INPUT ?= content/demo.input.json
run: build-release
	./build/release/app/zorbel run --content content --input $(INPUT) --fast --seconds 120

bench: build-release
	@for b in build/release/bench/*_bench; do echo "== $$b"; $$b; done

# The libFuzzer targets of tests/fuzz (clang; not needed by `make test`).
build-fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# Every fuzz target at once for SECONDS seconds.
fuzz: build-fuzz
	./scripts/run-fuzz $(SECONDS)

# Every fuzz target over its regression inputs (a few seconds; CI runs it).
fuzz-replay: build-fuzz
	./scripts/run-fuzz --replay

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
