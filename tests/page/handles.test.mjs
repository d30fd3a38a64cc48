// The handles' screen arithmetic (projection, layout, hit test, drag along an axis) and where a
// dragged face lands.
import { test } from "node:test";
import assert from "node:assert/strict";

import { ArrowGap, ArrowLength, handleAt, handlesOf, pixelsPerUnit, project, unitsAlong } from "../../src/view/page/handleGeometry.js";
import { cameraOf, firstHit, floorHit, rayThrough } from "../../src/view/page/rays.js";
import { BoxIndex, snapFace } from "../../src/view/page/snapping.js";

// A camera at (0, 1, 10) looking down -z, a right angle across the height of an 800 × 600 view.
const camera = { toCamera: ([x, y, z]) => [x, y - 1, z - 10], fieldOfView: Math .PI / 2, width: 800, height: 600 };
// From the right, at (10, 0.5, 0.5) looking down -x.
const fromRight = { ... camera, toCamera: ([x, y, z]) => [0.5 - z, y - 0.5, x - 10] };

function box (text)
{
   const v = text .split (" ") .map (n => Math .round (Number (n) * 100));

   return { min: v .slice (0, 3), max: v .slice (3) };
}

const round = p => p && [Math .round (p .x), Math .round (p .y)];

test ("scene points on the screen, a unit's pixels at a depth", () =>
{
   const rows = [
      [[0, 1, 0], [400, 300]],
      [[1, 2, 0], [430, 270]],
      [[1, 2, 5], [460, 240]],
      [[0, 0, 11], null], // behind the camera
   ];

   for (const [point, expected] of rows)
      assert .deepEqual (round (project (camera, point)), expected, String (point));

   assert .ok (Math .abs (pixelsPerUnit (Math .PI / 2, 800, 600, 10) - 30) < 1e-9);
   assert .equal (pixelsPerUnit (Math .PI / 2, 800, 600, 0), null);
});

test ("a piece's handles: one size on the screen, none along an axis that points at the viewer", () =>
{
   const rows = [
      [camera, "0 0 0 1 1 1", ["size +x", "move 0", "size -x", "size +y", "move 1"]],
      [fromRight, "0 0 0 1 1 1", ["size +y", "move 1", "size +z", "move 2", "size -z"]],
   ];

   for (const [view, text, expected] of rows)
   {
      const handles = handlesOf (view, box (text), 3);

      assert .deepEqual (handles .map (h => h .kind === "size" ? "size " + h .face .name : "move " + h .axis), expected);

      for (const arrow of handles .filter (h => h .kind === "move"))
         assert .ok (Math .abs (Math .hypot (arrow .to [0] - arrow .from [0], arrow .to [1] - arrow .from [1]) - ArrowLength) < 1e-6);

      assert .ok (handles .every (h => h .piece === 3));
   }
});

test ("the handle under the pointer, and how far a drag goes along its axis", () =>
{
   const handles = handlesOf (camera, box ("0 0 0 1 1 1"), 1);
   const plusX   = handles .find (h => h .face ?.name === "+x");
   const [x, y]  = plusX .at;
   const rows = [
      [[x + 3, y - 3], "size +x"],
      [[x + ArrowGap + 20, y + 5], "move 0"],
      [[x + ArrowGap + ArrowLength + 10, y], null],
      [[x, y + 40], null],
   ];

   for (const [point, expected] of rows)
   {
      const found = handleAt (handles, point);

      assert .equal (found && (found .kind === "size" ? "size " + found .face .name : "move " + found .axis), expected, String (point));
   }

   // At depth 9.5 a unit is 600 / 19 pixels; a move across the axis goes nowhere along it.
   assert .ok (Math .abs (unitsAlong (plusX, 600 / 19, 0) - 1) < 1e-9);
   assert .ok (Math .abs (unitsAlong (plusX, 0, 25)) < 1e-9);
});

test ("a dragged face makes a size of whole tenths, or meets a parallel face nearer than that", () =>
{
   const index = new BoxIndex ([box ("0 0 0 1 1 1"), box ("1.6 0 0 2.6 1.25 1")]);
   const skip  = i => i === 0;
   const rows = [
      ["+x", 33, { }, 30, false],
      ["+x", 58, { }, 60, true],            // onto the neighbour's face
      ["+x", 45, { }, 50, false],           // 1.5 is nearer than the face at 1.6
      ["+x", 33, { free: true }, 30, false], // Shift: tenths
      ["-x", 200, { }, 90, false],          // held at the least size
      ["+y", 62, { }, 60, false],
      ["+y", 24, { }, 25, true],            // level with the neighbour's top
      ["+y", 20, { }, 20, false],
      ["+y", 23, { pixelsPerUnit: 800 }, 20, false], // 8 pixels are 0.01
      ["+x", 2000, { }, 900, false],        // held at the greatest size
   ];

   for (const [name, proposed, options, by, exact] of rows)
   {
      const face  = { name, axis: "xyz" .indexOf (name [1]), side: name [0] === "+" ? 1 : -1 };
      const found = snapFace (index, box ("0 0 0 1 1 1"), face, proposed, { skip, ... options });

      assert .deepEqual ([found .by, found .exact], [by, exact], `${name} ${proposed}`);
   }
});

// The cameras of the viewer's own test (tests/core/tst_viewpointing.cpp) as the page reports them:
// from (0, 1, 10) looking down -z, and from (0, 10, 0) looking straight down.
const front = cameraOf ({ view: [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, -10, 1], fieldOfView: Math .PI / 2, width: 800, height: 600 });
const above = cameraOf ({ view: [1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, -10, 1], fieldOfView: Math .PI / 2, width: 800, height: 600 });

test ("a press lands on the first box along its ray, as the viewer finds it", () =>
{
   // A post before the camera, a wall behind it, a block to the right.
   const boxes = [box ("-0.5 0 -1 0.5 2 0"), box ("-1 0 -5 1 3 -4"), box ("2 0 -1 3 1 0")];
   const rows = [
      // camera, point, hidden → piece (from 1, 0 for none), where the ray enters it
      [front, [412, 300], [ ], 1, [40, 100, 0]],
      [front, [412, 300], [1], 2, [56, 100, -400]],
      [front, [418, 300], [ ], 2, [84, 100, -400]],
      [front, [422.5, 300], [ ], 0, null],
      [front, [480, 310], [ ], 3, [267, 67, 0]],
      [above, [400, 281], [ ], 1, [0, 200, -51]],
      [above, [483.3, 283.3], [1], 3, [250, 100, -50]],
   ];

   for (const [view, point, hidden, piece, at] of rows)
   {
      const hit = firstHit (rayThrough (view, point), boxes, i => hidden .includes (i + 1));

      assert .deepEqual (hit && [hit .index + 1, hit .point], piece ? [piece, at] : null, String (point));
   }

   assert .deepEqual (floorHit (rayThrough (above, [200, 450])), [-667, 0, 500]);
   assert .equal (floorHit (rayThrough (front, [400, 100])), null); // above the horizon
   assert .deepEqual (front .toCamera ([1, 2, 5]), [1, 1, -5]);
});
