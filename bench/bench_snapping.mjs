// The view's snapping during a drag in a scene of 10,000 pieces: the index is made once as the
// drag starts, then each pointer move snaps the dragged box and finds what it touches.
// Run by scripts/bench; never a test, the figures depend on the machine.
import { performance } from "node:perf_hooks";

import { BoxIndex, restOn, snapDrag, touching } from "../src/view/page/snapping.js";

const pieces = Number (process .argv [2] ?? 10000);
let seed = 1;
const random = n => (seed = (seed * 48271) % 2147483647) % n;

// Piles of pieces on a 40 x 40 floor, as a big scene's pieces stand: sizes 0.1 to 3.
const boxes = Array .from ({ length: pieces }, () =>
{
   const size = [10 + random (290), 10 + random (290), 10 + random (290)];
   const min  = [random (4000) - 2000, random (1000), random (4000) - 2000];

   return { min, max: min .map ((v, a) => v + size [a]) };
});

function percentile (times, p)
{
   return [... times] .sort ((a, b) => a - b) [Math .floor (times .length * p)];
}

let start = performance .now ();
const index = new BoxIndex (boxes);
const built = performance .now () - start;

const drags = [ ], slides = [ ];

for (let move = 0; move < 2200; ++ move)
{
   if (move === 200) // the first moves make the code fast
      drags .length = slides .length = 0;

   const dragged = random (pieces);
   const skip    = i => i === dragged;
   const axis    = move % 3;

   start = performance .now ();
   const { by } = snapDrag (index, boxes [dragged], axis, random (400) - 200, { skip });
   const box    = { min: [... boxes [dragged] .min], max: [... boxes [dragged] .max] };
   box .min [axis] += by;
   box .max [axis] += by;
   touching (index, box, skip);
   drags .push (performance .now () - start);

   start = performance .now ();
   const under = random (pieces);
   const at    = [boxes [under] .min [0] + 5, boxes [under] .max [1], boxes [under] .min [2] + 5];
   const { box: resting } = restOn (index, { box: boxes [under], face: { axis: 1, side: 1 } }, [100, 100, 100], at, { skip });
   touching (index, resting, skip);
   slides .push (performance .now () - start);
}

const f = n => n .toFixed (3);
console .log (`index of ${pieces} boxes: ${f (built)} ms, once a drag`);
console .log (`drag along an arrow: median ${f (percentile (drags, 0.5))} ms, 99th percentile ${f (percentile (drags, 0.99))} ms, worst ${f (Math .max (... drags))} ms a pointer move (target <= 16)`);
console .log (`slide or Ins on a surface: median ${f (percentile (slides, 0.5))} ms, 99th percentile ${f (percentile (slides, 0.99))} ms, worst ${f (Math .max (... slides))} ms a pointer move (target <= 16)`);
