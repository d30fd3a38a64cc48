// The floor grid of the view, as plain numbers: lines one scene unit apart through the point the
// axes start from, every fifth one stronger, reaching past the pieces' box on every side.

// The grid reaches at least this far from the axes, as the file's own floor and axes do.
const leastReach = 10;
// Room beyond the outermost piece.
const margin = 2;
// More lines than this each way and the grid thins out by five.
const mostLines = 200;

// box: { min, max } of the pieces, or null; origin: [x, y, z] where the axes cross. Returns the
// segments [[from, to], …] of the normal and the stronger lines, and the reach { min, max }.
export function gridLines (box, origin)
{
   const [ox, oy, oz] = origin;
   const lowest  = [-leastReach, 0, -leastReach];
   const highest = [leastReach, 3, leastReach];

   if (box && [... box .min, ... box .max] .every (Number .isFinite))
   {
      for (let i = 0; i < 3; ++ i)
      {
         lowest [i]  = Math .min (lowest [i], box .min [i] - origin [i] - margin);
         highest [i] = Math .max (highest [i], box .max [i] - origin [i] + margin);
      }
   }

   const span = Math .max (highest [0] - lowest [0], highest [2] - lowest [2]);
   let step   = 1;

   while (span / step > mostLines)
      step *= 5;

   // Ends on stronger lines, so that the grid has a frame.
   const strong = 5 * step;
   const low    = [0, 2] .map (i => Math .floor (lowest [i] / strong) * strong);
   const high   = [0, 2] .map (i => Math .ceil (highest [i] / strong) * strong);

   const normal = [ ];
   const fifth  = [ ];

   for (let x = low [0]; x <= high [0]; x += step)
      (x % strong === 0 ? fifth : normal) .push ([[ox + x, oy, oz + low [1]], [ox + x, oy, oz + high [1]]]);

   for (let z = low [1]; z <= high [1]; z += step)
      (z % strong === 0 ? fifth : normal) .push ([[ox + low [0], oy, oz + z], [ox + high [0], oy, oz + z]]);

   return {
      normal,
      fifth,
      reach: { min: [ox + low [0], oy, oz + low [1]], max: [ox + high [0], oy + highest [1], oz + high [1]] },
   };
}
