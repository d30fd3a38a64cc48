// The view's box arithmetic: boxes from piece lines, snapping drags, resting on a surface.
import { test } from "node:test";
import assert from "node:assert/strict";

import { BoxIndex, boxOf, faceAt, guideLine, restOn, snapDrag, snapFace, touching } from "../../src/view/page/snapping.js";

// "min max" corners in hundredths, as "x y z x y z" in scene units.
function box (text)
{
   const v = text .split (" ") .map (n => Math .round (Number (n) * 100));

   return { min: v .slice (0, 3), max: v .slice (3) };
}

function text (b)
{
   return [... b .min, ... b .max] .map (v => v / 100) .join (" ");
}

// The boxes the editor's core finds for the same lines (and modulino-view --probe shows).
test ("a piece line's box, as the editor's core reckons it", () =>
{
   const rows = [
      ["front", "1.2 0.3 2", "7.35 0.45 -1", "7.35 0.45 -2 8.55 0.75 0"],
      ["front", "0.5 1.5 0.25", "-2.05 3 4.1", "-2.05 3 4.85 -1.55 4.5 5.1"],
      ["back", "1.2 0.3 2", "7.35 0.45 -1", "7.35 0.45 -2 8.55 0.75 0"],
      ["back", "0.5 1.5 0.25", "-2.05 3 4.1", "-2.05 3 3.1 -1.55 4.5 3.35"],
      ["front", "-1 1 -1", "0 0 0", "-1 0 1 0 1 2"],
   ];

   for (const [library, size, position, expected] of rows)
      assert .equal (text (boxOf (size .split (" "), position .split (" "), library === "back")), expected, `${library} ${size} ${position}`);
});

// A floor piece 4 x 1 x 4 at the origin, a block beside it, a tall post behind.
const scene = [box ("0 0 0 4 1 4"), box ("5 0 0 6 1 1"), box ("0 0 -3 1 3 -2")];

test ("a drag along an axis goes in 0.1 steps, or snaps to a face or a centre nearer than the tenth", () =>
{
   const rows = [
      // dragged box, axis, proposed move, free → move, snapped as
      ["4.5 0 0 4.9 1 0.5", 0, 0.05, false, 0.1, "touch"],     // its +x face onto the block's -x face
      ["4.5 0 0 4.9 1 0.5", 0, -0.47, false, -0.5, "touch"],   // its -x face onto the floor piece's +x face
      ["4.5 0 0 4.9 1 0.5", 0, -0.38, false, -0.4, null],      // the tenth is nearer than the face
      ["4.5 0 0 4.85 1 0.5", 0, 0.14, false, 0.15, "touch"],
      ["4.5 0 0 4.85 1 0.5", 0, 0.05, false, 0.1, null],       // 4.6 is nearer than touching at 4.65
      ["4.5 0 0 4.85 1 0.5", 0, 0.14, true, 0.1, null],        // Shift: no snapping, 0.1 steps
      ["4.5 0 0 4.9 1 0.5", 0, -0.26, false, -0.3, null],      // nothing within reach
      ["1.5 1 1.5 2 1.5 2", 0, 0.24, false, 0.25, "centre"],   // its centre over the floor piece's
      ["1.5 1 1.5 1.7 1.5 2", 0, 0.38, false, 0.4, "centre"],  // half a hundredth goes up
      ["0.1 1 0.5 0.6 2 1", 0, -0.15, false, -0.1, "level"],   // its -x face level with the floor piece's
      ["2 1.15 2 3 2 3", 1, -0.1, false, -0.15, "touch"],      // down onto the top
   ];

   const index = new BoxIndex (scene);

   for (const [dragged, axis, proposed, free, by, kind] of rows)
   {
      const result = snapDrag (index, box (dragged), axis, Math .round (proposed * 100), { free });

      assert .equal (result .by, Math .round (by * 100), `${dragged} by ${proposed}`);
      assert .equal (result .snap ?.kind ?? null, kind, `${dragged} by ${proposed}`);
   }
});

// Snaps met in building a house: a window lined up with a wall's centre at 0.85 or 4.35 where the
// pointer is at 0.8 or 4.4, a crown grown to ry 1.8 beside a wall whose top is at 1.9, a wall
// grown to rx 0.2 between faces at 0.1 and 0.4. The tenth under the pointer is what it gets; a
// snap only where the pointer is nearer to it, within a few pixels.
test ("a snap never costs the tenth under the pointer", () =>
{
   const walls = [box ("0 0 0 2.7 2.5 0.2"), box ("3.5 0 0 6.2 2.5 0.2"), box ("0 0 2 2.8 1.9 2.2")];
   const index = new BoxIndex (walls);
   const drags = [
      // window's start, pointer's move, pixels a unit → where it lands, snapped as
      [0, 0.8, 40, 0.8, null],
      [0, 0.84, 40, 0.85, "centre"],
      [0, 0.82, 40, 0.8, null],
      [4, 0.4, 40, 4.4, null],
      [4, 0.36, 40, 4.35, "centre"],
      [4, 0.37, 40, 4.35, "centre"],
      [4, 0.37, 800, 4.4, null], // near: 8 pixels are 0.01
   ];

   for (const [start, proposed, pixelsPerUnit, at, kind] of drags)
   {
      const window = box (`${start} 1 0.2 ${start + 1} 2 0.4`);
      const result = snapDrag (index, window, 0, Math .round (proposed * 100), { pixelsPerUnit, skip: () => false });

      assert .equal ((window .min [0] + result .by) / 100, at, `window from ${start} by ${proposed}`);
      assert .equal (result .snap ?.kind ?? null, kind, `window from ${start} by ${proposed}`);
   }

   const faces = [
      // box, face, pointer's move → size, exact
      ["3 0 2 4.2 1.2 3.2", "+y", 0.6, false, 1.8, false],  // the crown beside the wall's top at 1.9
      ["3 0 2 4.2 1.2 3.2", "+y", 0.67, false, 1.9, true],
      ["3 0 2 4.2 1.2 3.2", "+y", 0.66, true, 1.9, false],  // Shift: tenths, never hundredths
      ["3 0 2 4.2 1.2 3.2", "+y", 0.63, true, 1.8, false],
   ];
   const thin = new BoxIndex ([box ("0.4 0 0 1.4 1 1"), box ("-1 0 1.5 0.1 1 2.5")]);

   for (const [dragged, name, proposed, free, size, exact] of faces)
   {
      const face  = { axis: "xyz" .indexOf (name [1]), side: 1 };
      const found = snapFace (index, box (dragged), face, Math .round (proposed * 100), { free });

      assert .deepEqual ([(found .box .max [1] - found .box .min [1]) / 100, found .exact], [size, exact], `${name} by ${proposed}`);
   }

   // A wall of rx 0.1 grown from its +x face: 0.2 and 0.3 as much as the faces at 0.1 and 0.4.
   for (const [proposed, rx] of [[0.1, 0.2], [0.2, 0.3], [0.24, 0.3], [0.3, 0.4]])
   {
      const found = snapFace (thin, box ("0 0 0 0.1 1 1"), { axis: 0, side: 1 }, Math .round (proposed * 100));

      assert .equal (found .box .max [0] / 100, rx, `rx 0.1 by ${proposed}`);
   }
});

test ("a free drag lands the position on the scene's tenths, not on tenths from the start", () =>
{
   const rows = [
      // position at the start, proposed move → position after
      [0.85, 0.02, 0.9],
      [0.85, -0.02, 0.8],
      [0.85, -0.07, 0.8],
      [0.85, 0.1, 1],                       // 0.95: a half goes up
      [-0.85, -0.02, -0.9],
      [-1.23, 0.3, -0.9],
      [2, 0.04, 2],
      [2, 0.06, 2.1],
   ];
   const lone  = new BoxIndex ([ ]);

   for (const [position, proposed, after] of rows)
   {
      const start  = box (`${position} 0 0 ${position + 0.35} 1 1`);
      const result = snapDrag (lone, start, 0, proposed * 100, { position: Math .round (position * 100) });

      assert .equal (result .snap, null);
      assert .equal (Math .round (position * 100) + result .by, Math .round (after * 100), `${position} by ${proposed}`);
   }

   // Along z the front-corner library's box ends one unit past the position: the position is what
   // lands on the grid.
   const start = box ("0 0 -0.35 1 1 1.85");

   assert .equal (snapDrag (lone, start, 2, 3, { position: 85 }) .by, 5);
});

test ("a snap catches within about 8 pixels on the screen", () =>
{
   const rows = [
      // pixels per unit, proposed move → move, snapped as
      [undefined, 0.23, 0.25, "centre"],  // 8 pixels at 40 a unit: 0.2
      [40, 0.21, 0.2, null],              // the tenth is nearer
      [40, 0.24, 0.25, "centre"],
      [800, 0.23, 0.2, null],             // 8 pixels are 0.01
      [800, 0.24, 0.25, "centre"],
      [10, 0.26, 0.25, "centre"],         // far away: never more than 0.2
   ];
   const index = new BoxIndex (scene);

   for (const [pixelsPerUnit, proposed, by, kind] of rows)
   {
      const result = snapDrag (index, box ("1.5 1 1.5 2 1.5 2"), 0, proposed * 100, { pixelsPerUnit });

      assert .equal (result .by, Math .round (by * 100), `${pixelsPerUnit} px by ${proposed}`);
      assert .equal (result .snap ?.kind ?? null, kind, `${pixelsPerUnit} px by ${proposed}`);
   }

   // A face too, within 8 pixels.
   assert .equal (snapDrag (index, box ("4.5 0 0 4.9 1 0.5"), 0, 9, { pixelsPerUnit: 400 }) .snap .kind, "touch");
   assert .equal (snapDrag (index, box ("4.5 0 0 4.9 1 0.5"), 0, 5, { pixelsPerUnit: 400 }) .snap, null);
});

test ("a dragged piece never snaps to itself", () =>
{
   const boxes = [box ("0 0 0 1 1 1"), box ("3 0 0 4 1 1")];
   const result = snapDrag (new BoxIndex (boxes), boxes [0], 0, 15, { skip: i => i === 0 });

   assert .equal (result .by, 20); // the 0.1 step, not the own box's faces 0.15 away
});

test ("a new piece rests on the surface under the pointer", () =>
{
   const rows = [
      // surface (box index or floor), the point on it, size → box
      [0, "2.03 1 1.51", "1 1 1", "1.5 1 1 2.5 2 2"],      // top: centred on the floor piece, both ways
      [0, "3.2 1 3.7", "1 1 1", "2.7 1 3.2 3.7 2 4.2"],      // top: both on the grid, nearer than level
      [0, "3.2 1 3.55", "1 1 1", "2.7 1 3 3.7 2 4"],         // top: its +z face level, x on the grid
      [2, "1 2.5 -2.4", "1 1 1", "1 0 -2.9 2 1 -1.9"],       // +x side: beside the post, bottoms level, z on the grid
      [2, "1 2.5 -2.46", "1 1 1", "1 0 -3 2 1 -2"],          // z level with the post
      [1, "5.5 0.6 0", "1 1 1", "5 0 -1 6 1 0"],             // -z side: behind the block
      [null, "8.04 0 5.32", "1 1 1", "7.5 0 4.8 8.5 1 5.8"], // the floor, on the grid
      [null, "6.4 0 0.6", "1 1 1", "5.9 0 0.1 6.9 1 1.1"],   // the floor, on the grid beside the block
      [null, "6.48 0 0.53", "1 1 1", "6 0 0 7 1 1"],         // the floor, touching the block
   ];

   const index = new BoxIndex (scene);

   for (const [surface, point, size, expected] of rows)
   {
      const at = box (point + " 0 0 0") .min;
      const on = surface === null ? null : { box: scene [surface], face: faceAt (scene [surface], at) };
      const { box: result } = restOn (index, on, box ("0 0 0 " + size) .max, at);

      assert .equal (text (result), expected, `on ${surface} at ${point}`);
   }
});

test ("what a box touches, the floor among it", () =>
{
   const index = new BoxIndex (scene);

   assert .deepEqual (touching (index, box ("4 0 0 5 1 1")), { pieces: [0, 1], floor: true });
   assert .deepEqual (touching (index, box ("1 1 -3 2 2 -2")), { pieces: [2], floor: false });
   assert .deepEqual (touching (index, box ("1 1 1 2 2 2")), { pieces: [0], floor: false });
   assert .deepEqual (touching (index, box ("4.5 0 2 4.9 1 3")), { pieces: [ ], floor: true });
});

test ("the guide lies in the plane snapped to", () =>
{
   // Centres in line across the plane: the line runs up the neighbour's face.
   assert .deepEqual (guideLine (box ("4 0 0 5 1 1"), box ("5 0 0 6 1 1"), 0, 500), [[5, 0, 0.5], [5, 1, 0.5]]);
   assert .deepEqual (guideLine (box ("1 1 1 2 2 2"), box ("0 0 0 4 1 4"), 0, 200), [[2, 0.5, 2], [2, 1.5, 1.5]]);
});

// The index finds every box a look at all of them finds, in big scenes of small and huge boxes.
test ("the index misses no box near another", () =>
{
   let seed = 7;
   const random = n => (seed = (seed * 48271) % 2147483647) % n;
   const boxes  = Array .from ({ length: 2000 }, (_, i) =>
   {
      const min = [random (4000) - 2000, random (2000), random (4000) - 2000];
      const size = i % 500 ? [1 + random (300), 1 + random (300), 1 + random (300)] : [8000, 10, 8000];

      return { min, max: min .map ((v, a) => v + size [a]) };
   });

   const index = new BoxIndex (boxes);

   for (let probe = 0; probe < 200; ++ probe)
   {
      const b = boxes [random (boxes .length)];
      const found = new Set (index .near (b, 100));

      boxes .forEach ((other, i) =>
      {
         const near = [0, 1, 2] .every (a => other .min [a] <= b .max [a] + 100 && other .max [a] >= b .min [a] - 100);

         if (near)
            assert .ok (found .has (i), `box ${i} near box ${boxes .indexOf (b)}`);
      });
   }
});
