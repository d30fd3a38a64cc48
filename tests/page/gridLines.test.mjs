// The floor grid reaches past every piece, its lines lie on whole units from where the axes cross
// with every fifth one stronger, and a vast scene does not draw a line per unit.
import { test } from "node:test";
import assert from "node:assert/strict";
import { gridLines } from "../../src/view/page/gridLines.js";

const rows = [
   { name: "no pieces", box: null, origin: [0, 0, 1], step: 1 },
   { name: "a house inside the floor", box: { min: [0, 0, -3], max: [6, 5, 1] }, origin: [0, 0, 1], step: 1 },
   { name: "a wall far along x", box: { min: [0, 0, 0], max: [38, 2, 1] }, origin: [0, 0, 1], step: 1 },
   { name: "pieces behind and to the left", box: { min: [-27.5, 0, -31], max: [-20, 3, -12] }, origin: [0, 0, -1], step: 1 },
   { name: "a vast scene", box: { min: [-900, 0, -10], max: [900, 1, 10] }, origin: [0, 0, 1], step: 25 },
];

for (const { name, box, origin, step } of rows)
{
   test (name, () =>
   {
      const { normal, fifth, reach } = gridLines (box, origin);

      for (const i of [0, 2])
      {
         assert .ok (reach .min [i] <= Math .min (origin [i] - 10, (box ?.min [i] ?? Infinity) - 1), `reaches past the pieces at the low end of axis ${i}`);
         assert .ok (reach .max [i] >= Math .max (origin [i] + 10, (box ?.max [i] ?? -Infinity) + 1), `reaches past the pieces at the high end of axis ${i}`);
      }

      const offsets = (segments) => segments .map (([from, to]) =>
         from [0] === to [0] ? from [0] - origin [0] : from [2] - origin [2]);

      for (const offset of offsets (normal))
         assert .ok (offset % step === 0 && offset % (5 * step) !== 0, `normal line at ${offset}`);

      for (const offset of offsets (fifth))
         assert .ok (offset % (5 * step) === 0, `strong line at ${offset}`);

      assert .ok (fifth .length >= 4, "a frame of strong lines");
      assert .equal (normal .length, 4 * fifth .length - 8, "four normal lines between strong ones");
      assert .ok (normal .length + fifth .length < 1000, "a bounded number of lines");
      assert .ok ([... normal, ... fifth] .every (([from, to]) => from [1] === origin [1] && to [1] === origin [1]), "on the floor");
   });
}
