#include "statics/LinearProgram.h"

#include <glpk.h>
#include <memory>

namespace modulino::linear {

namespace {

using Problem = std::unique_ptr<glp_prob, decltype(&glp_delete_prob)>;

Problem newProblem() {
    glp_term_out(GLP_OFF); // the library's own reports, per thread
    return {glp_create_prob(), &glp_delete_prob};
}

// GLPK counts from 1 and leaves element 0 of each array unused.
void loadMatrix(glp_prob* p, const SparseMatrix& a, bool transposed) {
    const std::size_t n = a.value.size();
    std::vector<int> rows(n + 1), columns(n + 1);
    std::vector<double> values(n + 1);
    for (std::size_t k = 0; k < n; ++k) {
        rows[k + 1] = (transposed ? a.column[k] : a.row[k]) + 1;
        columns[k + 1] = (transposed ? a.row[k] : a.column[k]) + 1;
        values[k + 1] = a.value[k];
    }
    glp_load_matrix(p, int(n), rows.data(), columns.data(), values.data());
}

// Past this many rows the interior-point method is tried first: the equilibrium of a big
// structure is so degenerate (many ways to spread the same forces) that the simplex method walks
// a long way through equally good corners (a 1,000-brick wall: 1.1 s against 8 s).
constexpr int InteriorRows = 2000;

enum class Answer { Optimal, Infeasible, Failed };

// The interior-point method, where it gives a clear answer; its solution is read with
// glp_ipt_col_prim.
Answer solveInterior(glp_prob* p) {
    glp_iptcp control;
    glp_init_iptcp(&control);
    control.msg_lev = GLP_MSG_OFF;
    if (glp_interior(p, &control) != 0)
        return Answer::Failed;
    switch (glp_ipt_status(p)) {
    case GLP_OPT:
        return Answer::Optimal;
    case GLP_NOFEAS:
        return Answer::Infeasible;
    default:
        return Answer::Failed;
    }
}

int solve(glp_prob* p) {
    glp_scale_prob(p, GLP_SF_AUTO);
    glp_smcp control;
    glp_init_smcp(&control);
    control.msg_lev = GLP_MSG_OFF;
    control.presolve = GLP_ON;
    control.meth = GLP_DUALP;
    return glp_simplex(p, &control);
}

} // namespace

bool hasNonNegativeSolution(const SparseMatrix& a, const std::vector<double>& b) {
    if (a.rows == 0)
        return true;
    const Problem p = newProblem();
    glp_add_rows(p.get(), a.rows);
    for (int r = 0; r < a.rows; ++r)
        glp_set_row_bnds(p.get(), r + 1, GLP_FX, b[std::size_t(r)], b[std::size_t(r)]);
    if (a.columns > 0) {
        glp_add_cols(p.get(), a.columns);
        for (int c = 0; c < a.columns; ++c)
            glp_set_col_bnds(p.get(), c + 1, GLP_LO, 0, 0);
    }
    loadMatrix(p.get(), a, false);
    if (a.rows > InteriorRows)
        if (const Answer answer = solveInterior(p.get()); answer != Answer::Failed)
            return answer == Answer::Optimal;
    if (solve(p.get()) != 0)
        return false; // the presolver found no solution, or the solver gave up
    return glp_get_prim_stat(p.get()) == GLP_FEAS;
}

std::optional<std::vector<double>> leastAgainst(const SparseMatrix& a, const std::vector<double>& b,
                                                const std::vector<double>& penalty) {
    if (a.rows == 0)
        return std::vector<double>();
    // y = y⁺ - y⁻, both within [0, 1]: columns 2r + 1 and 2r + 2.
    SparseMatrix split;
    split.rows = 2 * a.rows;
    split.columns = a.columns;
    for (std::size_t k = 0; k < a.value.size(); ++k) {
        split.add(2 * a.row[k], a.column[k], a.value[k]);
        split.add(2 * a.row[k] + 1, a.column[k], -a.value[k]);
    }
    const Problem p = newProblem();
    glp_set_obj_dir(p.get(), GLP_MIN);
    if (a.columns > 0) {
        glp_add_rows(p.get(), a.columns);
        for (int c = 0; c < a.columns; ++c)
            glp_set_row_bnds(p.get(), c + 1, GLP_LO, 0, 0);
    }
    glp_add_cols(p.get(), split.rows);
    for (int r = 0; r < a.rows; ++r)
        for (int sign : {1, -1}) {
            const int column = 2 * r + (sign > 0 ? 1 : 2);
            glp_set_col_bnds(p.get(), column, GLP_DB, 0, 1);
            glp_set_obj_coef(p.get(), column, sign * b[std::size_t(r)] + penalty[std::size_t(r)]);
        }
    loadMatrix(p.get(), split, true);
    if (solve(p.get()) != 0 || glp_get_status(p.get()) != GLP_OPT)
        return std::nullopt;
    std::vector<double> y(std::size_t(a.rows));
    for (int r = 0; r < a.rows; ++r)
        y[std::size_t(r)] =
            glp_get_col_prim(p.get(), 2 * r + 1) - glp_get_col_prim(p.get(), 2 * r + 2);
    return y;
}

} // namespace modulino::linear
