# The two commands of the project: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps test run build-dev build-release bench clean format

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

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
