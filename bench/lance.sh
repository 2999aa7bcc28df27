#!/bin/sh
# Builds the load benchmark in Release and runs it, three repetitions of each size, printing the
# medians and the ratios of the targets. Extra arguments go to the benchmark, for instance
# --benchmark_filter=chargement/30000 or --benchmark_repetitions=5.
set -eu
racine=$(cd "$(dirname "$0")/.." && pwd)
construction=$(sh "$racine/bench/construit.sh" bench_chargement)
exec "$construction/bin/bench_chargement" --benchmark_repetitions=3 \
    --benchmark_report_aggregates_only=true --benchmark_counters_tabular=true "$@"
