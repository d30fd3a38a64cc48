// The marks of pieces that would fall: the outline just outside the piece, the arrow from outside
// its side, pointing the way it would go, its tip as far from its start as the arrow is long.
import assert from "node:assert/strict";
import { test } from "node:test";
import { markMatrices } from "../../src/view/page/markMatrices.js";

// A point through a matrix given column by column.
const through = (m, [x, y, z]) => [0, 1, 2] .map (i => m [i] * x + m [4 + i] * y + m [8 + i] * z + m [12 + i]);
const close = (a, b) => a .forEach ((n, i) => assert .ok (Math .abs (n - b [i]) < 1e-9, `${a} against ${b}`));

const rows = [
   { name: "a unit cube goes right", box: { center: [0.5, 1.5, 0.5], size: [1, 1, 1] }, way: "+x",
     corner: [1.06, 2.06, 1.06], start: [1.06, 1.5, 0.5], tip: [1.56, 1.5, 0.5] },
   { name: "a long beam drops, the arrow beside its front right edge", box: { center: [0, 3, 0], size: [4, 0.2, 1] }, way: "-y",
     corner: [2.12, 3.22, 0.62], start: [2.12, 4, 0.62], tip: [2.12, 2, 0.62] },
   { name: "a plate goes back", box: { center: [1, 0.1, 2], size: [2, 0.2, 2] }, way: "-z",
     corner: [2.08, 0.28, 3.08], start: [1, 0.1, 0.92], tip: [1, 0.1, -0.08] },
   { name: "a tall tower goes forward", box: { center: [0, 5, 0], size: [1, 10, 1] }, way: "+z",
     corner: [0.74, 10.24, 0.74], start: [0, 5, 0.74], tip: [0, 5, 2.74] },
   { name: "a cube goes left", box: { center: [0, 0.5, 0], size: [1, 1, 1] }, way: "-x",
     corner: [0.56, 1.06, 0.56], start: [-0.56, 0.5, 0], tip: [-1.06, 0.5, 0] },
];

for (const { name, box, way, corner, start, tip } of rows)
{
   test (name, () =>
   {
      const { outline, shaft, head } = markMatrices (box, way);

      close (through (outline, [0.5, 0.5, 0.5]), corner);
      close (through (shaft, [0, -0.35, 0]), start); // the cylinder's bottom
      close (through (shaft, [0, 0.35, 0]), through (head, [0, -0.15, 0])); // the head on the shaft
      close (through (head, [0, 0.15, 0]), tip); // the cone's apex
   });
}
