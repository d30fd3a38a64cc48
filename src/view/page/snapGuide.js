// A short line in a colour no piece is made of, shown while a drag snaps: in the plane where the
// dragged box meets the neighbour it snapped to.
import { browser } from "./browser.js";
import { guideLine } from "./snapping.js";

let guide = null;

// snap: snapAlong's answer with its axis, or null to hide the line; other: the neighbour's box.
export function showSnapGuide (snap, box, other)
{
   const scene = browser .currentScene;

   if (!snap || !other)
   {
      if (guide ?.scene === scene)
         guide .group .children = new X3D .MFNode ();

      return;
   }

   if (guide ?.scene !== scene)
   {
      const group      = scene .createNode ("Group");
      const shape      = scene .createNode ("Shape");
      const lines      = scene .createNode ("IndexedLineSet");
      const coordinate = scene .createNode ("Coordinate");
      const appearance = scene .createNode ("Appearance");
      const material   = scene .createNode ("Material");

      material .diffuseColor  = new X3D .SFColor (0, 0, 0);
      material .emissiveColor = new X3D .SFColor (0, 0.9, 1);
      appearance .material    = material;
      lines .coordIndex       = new X3D .MFInt32 (0, 1, -1);
      lines .coord            = coordinate;
      shape .appearance       = appearance;
      shape .geometry         = lines;
      shape .pointerEvents    = false;
      scene .getRootNodes () .splice (0, 0, group .getValue ());
      guide = { scene, group, shape, coordinate };
   }

   const ends = guideLine (box, other, snap .axis, snap .plane);

   guide .coordinate .point = new X3D .MFVec3f (... ends .map (end => new X3D .SFVec3f (... end)));
   guide .group .children   = new X3D .MFNode (guide .shape);
}

