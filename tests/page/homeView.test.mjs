// The home camera frames every corner of the box inside its field of view, looks down at it from
// the front right, and stands upright.
import { test } from "node:test";
import assert from "node:assert/strict";
import { homeView, emptyBox, piecesBox } from "../../src/view/page/homeView.js";

// Rodrigues' rotation of v by the orientation [x, y, z, angle].
function rotate ([x, y, z, angle], v)
{
   const k = [x, y, z], c = Math .cos (angle), s = Math .sin (angle);
   const dot = k [0] * v [0] + k [1] * v [1] + k [2] * v [2];
   const cross = [k [1] * v [2] - k [2] * v [1], k [2] * v [0] - k [0] * v [2], k [0] * v [1] - k [1] * v [0]];

   return v .map ((vi, i) => vi * c + cross [i] * s + k [i] * dot * (1 - c));
}

const dot = (a, b) => a .reduce ((sum, ai, i) => sum + ai * b [i], 0);
const norm = a => Math .hypot (... a);
const minus = (a, b) => a .map ((ai, i) => ai - b [i]);

function corners ({ min, max })
{
   const result = [ ];

   for (const x of [min [0], max [0]])
      for (const y of [min [1], max [1]])
         for (const z of [min [2], max [2]])
            result .push ([x, y, z]);

   return result;
}

const rows = [
   { name: "one unit piece at the origin", box: { min: [0, 0, 0], max: [1, 1, 1] } },
   { name: "a long low wall", box: { min: [-40, 0, 0], max: [40, 1, 2] } },
   { name: "a tall tower", box: { min: [0, 0, 0], max: [1, 30, 1] } },
   { name: "a house far from the origin", box: { min: [100, 0, -60], max: [108, 6, -52] } },
   { name: "a point", box: { min: [3, 3, 3], max: [3, 3, 3] } },
   { name: "a narrow field of view", box: { min: [-5, 0, -3], max: [5, 4, 3] }, fieldOfView: 0.3 },
   { name: "no pieces", box: null, framed: emptyBox },
   { name: "an unreadable box", box: { min: [NaN, 0, 0], max: [1, 1, 1] }, framed: emptyBox },
];

for (const { name, box, fieldOfView = Math .PI / 4, framed = box } of rows)
{
   test (name, () =>
   {
      const { position, orientation, centerOfRotation } = homeView (box, fieldOfView);
      const looking = rotate (orientation, [0, 0, -1]);
      const up      = rotate (orientation, [0, 1, 0]);
      const right   = rotate (orientation, [1, 0, 0]);

      assert .ok (Math .abs (norm (orientation .slice (0, 3)) - 1) < 1e-9, "a unit axis");
      assert .ok (Math .abs (right [1]) < 1e-9, "no roll: the horizon stays level");
      assert .ok (up [1] > 0.5, "upright");
      assert .ok (looking [1] < -0.3, "from above");
      assert .ok (looking [0] < -0.3 && looking [2] < -0.3, "from the front right");

      const toCenter = minus (centerOfRotation, position);
      assert .ok (dot (toCenter, looking) / norm (toCenter) > 1 - 1e-9, "looks at the centre");

      for (const corner of corners (framed))
      {
         const toCorner = minus (corner, position);
         const angle    = Math .acos (Math .min (1, dot (toCorner, looking) / norm (toCorner)));

         assert .ok (angle < fieldOfView / 2, `corner ${corner} inside the view`);
      }
   });
}

// The box of piece lines: every piece inside it, whatever way the library grows it in z.
const piece = (size, place) => `Dilek { velikost ${size} poloha ${place} tvar "krychle" povrch 1 1 1 ovltransp 0 }`;

const boxRows = [
   { name: "no pieces", lines: [ ], box: null },
   { name: "not piece lines", lines: ["Background { skyColor  0.80 0.80 1.00}"], box: null },
   { name: "one piece at the corner", lines: [piece ("1 1 1", "0 0 0")], origin: [0, 0, 1],
     box: { min: [0, 0, 0], max: [1, 1, 2] } },
   { name: "pieces on both sides", lines: [piece ("2 1 3", "-4 0 1.5"), piece ("0.5 6 1", "7 2 -3")],
     box: { min: [-4, 0, -4], max: [7.5, 8, 4.5] } },
   { name: "a negative size", lines: [piece ("-2 1 1", "1 0 0")], box: { min: [-1, 0, -1], max: [1, 1, 1] } },
];

for (const { name, lines, origin, box } of boxRows)
   test (`box of ${name}`, () => assert .deepEqual (piecesBox (lines, origin), box));
