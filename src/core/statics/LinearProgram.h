#pragma once

#include <optional>
#include <vector>

namespace modulino {

// A sparse matrix A as its entries, rows and columns counted from 0. No two entries share a place.
struct SparseMatrix {
    int rows = 0, columns = 0;
    std::vector<int> row, column;
    std::vector<double> value;

    void add(int r, int c, double v) {
        row.push_back(r);
        column.push_back(c);
        value.push_back(v);
    }
};

// The one place that speaks to the linear-programming library (GLPK). Both answers come from the
// simplex method with the library's presolver; nothing is solved here by hand.
namespace linear {

// Whether some x >= 0 has A x = b.
bool hasNonNegativeSolution(const SparseMatrix& a, const std::vector<double>& b);

// The y with -1 <= y <= 1 and Aᵀ y >= 0 that makes b·y + Σ penalty_i |y_i| least: a certificate
// (Farkas) that A x = b has no x >= 0 when b·y < 0. The penalty keeps each y_i at 0 unless it
// lowers b·y. Nothing when the library gave up.
std::optional<std::vector<double>> leastAgainst(const SparseMatrix& a, const std::vector<double>& b,
                                                const std::vector<double>& penalty);

} // namespace linear

} // namespace modulino
