// The view's own surroundings of a scene, outside the file: fill lights beside the head-light,
// so that no face of a piece is black from any side; a grid on the floor in scene units, every
// fifth line stronger, reaching as far as the pieces do; the axes x red, y green, z blue, each
// labelled at its end. All of it is one Group, a root node before the pieces; nothing in it is
// a piece, and it takes no pointer.

import { gridLines } from "./gridLines.js";

// Directions the light travels and how strong it is: one from above, in front and to the right,
// a weaker one from below, behind and to the left; with the head-light, every side gets some.
const fillLights = [
   { direction: [-0.45, -0.75, -0.5], intensity: 0.5, ambientIntensity: 0.6 },
   { direction: [0.55, 0.45, 0.7], intensity: 0.45, ambientIntensity: 0 },
];

const axisColours = { x: [0.9, 0.1, 0.1], y: [0.1, 0.7, 0.1], z: [0.15, 0.3, 1] };
const gridColour   = [0.62, 0.62, 0.66];
const strongColour = [0.3, 0.3, 0.34];

// Makes the view's nodes in scene; update () fits them to the pieces' box { min, max } and the
// point the axes start from.
export function createScenery (X3D, browser, scene)
{
   const group  = scene .createNode ("Group");
   const lights = fillLights .map (light => createLight (X3D, scene, light));
   const grid   = createLines (X3D, scene, gridColour);
   const strong = createLines (X3D, scene, strongColour);
   const axes   = Object .entries (axisColours) .map (([name, colour]) =>
      ({ name, rod: createRod (X3D, scene, name, colour), label: createLabel (X3D, scene, name, colour) }));

   group .children = new X3D .MFNode (... lights, grid .shape, strong .shape,
                                      ... axes .flatMap (axis => [axis .rod .transform, axis .label .transform]));

   // The labels are Text, which X_ITE loads when it is first asked for.
   browser .loadComponents (browser .getComponent ("Text"))
      .then (() => axes .forEach (axis => axis .label .write ()))
      .catch (error => console .warn ("axis labels:", error));

   function update (box, origin)
   {
      const { normal, fifth, reach } = gridLines (box, origin);

      grid   .set (normal);
      strong .set (fifth);

      const ends = {
         x: [[reach .min [0], origin [1], origin [2]], [reach .max [0], origin [1], origin [2]]],
         y: [[origin [0], origin [1], origin [2]], [origin [0], reach .max [1], origin [2]]],
         z: [[origin [0], origin [1], reach .min [2]], [origin [0], origin [1], reach .max [2]]],
      };

      for (const [i, { name, rod, label }] of axes .entries ())
      {
         rod .place (... ends [name]);
         label .place (labelPlace (box, origin, ends [name] [1], i));
      }
   }

   // The grid and the axes hidden (or shown again), for pictures of pieces on their own; the
   // lights stay.
   function bare (hidden)
   {
      for (const node of [grid .shape, strong .shape, ... axes .flatMap (axis => [axis .rod .transform, axis .label .transform])])
         node .visible = !hidden;
   }

   return { node: group, update, bare };
}

// A label stands a little beyond the pieces along its axis, where the camera that frames them
// sees it, and never past the axis' end.
function labelPlace (box, origin, end, i)
{
   const place  = origin .slice ();
   const beyond = Math .max (3, (box ?.max [i] ?? origin [i]) - origin [i] + 1.5);

   place [i] = Math .min (origin [i] + beyond, end [i]);

   return place;
}

function createLight (X3D, scene, { direction, intensity, ambientIntensity })
{
   const light = scene .createNode ("DirectionalLight");

   light .direction        = new X3D .SFVec3f (... direction);
   light .intensity        = intensity;
   light .ambientIntensity = ambientIntensity;
   light .global           = true;

   return light;
}

function createAppearance (X3D, scene, colour)
{
   const appearance = scene .createNode ("Appearance");
   const material   = scene .createNode ("Material");

   material .diffuseColor  = new X3D .SFColor (0, 0, 0);
   material .emissiveColor = new X3D .SFColor (... colour);
   appearance .material    = material;

   return appearance;
}

// A line set of segments [[from, to], …], replaced with set ().
function createLines (X3D, scene, colour)
{
   const shape      = scene .createNode ("Shape");
   const lines      = scene .createNode ("IndexedLineSet");
   const coordinate = scene .createNode ("Coordinate");

   lines .coord        = coordinate;
   shape .geometry     = lines;
   shape .appearance   = createAppearance (X3D, scene, colour);
   shape .pointerEvents = false;

   function set (segments)
   {
      coordinate .point = new X3D .MFVec3f (... segments .flat () .map (point => new X3D .SFVec3f (... point)));
      lines .coordIndex = new X3D .MFInt32 (... segments .flatMap ((_, i) => [2 * i, 2 * i + 1, -1]));
   }

   return { shape, set };
}

// An axis as a thin rod, solid where a line would hide behind the file's own white axis lines.
function createRod (X3D, scene, letter, colour)
{
   const transform = scene .createNode ("Transform");
   const shape     = scene .createNode ("Shape");
   const cylinder  = scene .createNode ("Cylinder");

   cylinder .radius     = 0.03;
   cylinder .height     = 1;
   shape .geometry      = cylinder;
   shape .appearance    = createAppearance (X3D, scene, colour);
   shape .pointerEvents = false;
   transform .children  = new X3D .MFNode (shape);

   // A cylinder stands along y: x lies down to the right, z towards the viewer.
   if (letter === "x")
      transform .rotation = new X3D .SFRotation (0, 0, 1, -Math .PI / 2);
   else if (letter === "z")
      transform .rotation = new X3D .SFRotation (1, 0, 0, Math .PI / 2);

   function place (from, to)
   {
      const length = Math .hypot (... from .map ((f, i) => to [i] - f));

      transform .translation = new X3D .SFVec3f (... from .map ((f, i) => (f + to [i]) / 2));
      transform .scale       = new X3D .SFVec3f (1, Math .max (length, 1e-3), 1);
   }

   return { transform, place };
}

// A letter beside its axis that always faces the camera.
function createLabel (X3D, scene, letter, colour)
{
   const transform = scene .createNode ("Transform");
   const billboard = scene .createNode ("Billboard");

   billboard .axisOfRotation = new X3D .SFVec3f (0, 0, 0);
   transform .children       = new X3D .MFNode (billboard);

   function write ()
   {
      const shape = scene .createNode ("Shape");
      const text  = scene .createNode ("Text");
      const style = scene .createNode ("FontStyle");

      style .family = new X3D .MFString ("SANS");
      style .size   = 0.8;
      style .justify = new X3D .MFString ("MIDDLE", "MIDDLE");
      text .string  = new X3D .MFString (letter);
      text .fontStyle = style;
      shape .geometry = text;
      shape .appearance = createAppearance (X3D, scene, colour);
      shape .pointerEvents = false;
      billboard .children = new X3D .MFNode (shape);
   }

   function place ([x, y, z])
   {
      // Beside the axis, not on it.
      transform .translation = letter === "y" ? new X3D .SFVec3f (x + 0.4, y, z) : new X3D .SFVec3f (x, y + 0.4, z);
   }

   return { transform, write, place };
}
